#pragma once

// Our layouts of the report files the windows start ("RptSugRep.rpt" ...),
// registered with the report runner once at program start.
namespace reports {

void RegistraRelatorios();

}  // namespace reports
