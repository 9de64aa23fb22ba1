#pragma once

// The desktop's web engine as the program's browser backend. Only in builds
// that have the engine (BALCORA_WEBENGINE).
namespace web {

// Before the application object is made: what the engine needs set first.
void PrepareWebEngine();
// After it: browsers made from now on draw pages with the engine, when
// there is a screen (and not for the administrator, whom the engine's
// sandbox refuses).
void UseWebEngine();

}  // namespace web
