#pragma once
// The layer between the engine and the system's files: every file the
// engine opens, looks for or removes goes through it (see Vfs.cpp).

namespace dao {

// Makes the layer the engine's default, once, before the first file is
// opened.
void UseProgramVfs();

}  // namespace dao
