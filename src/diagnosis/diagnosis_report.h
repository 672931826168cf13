#pragma once

#include <string>
#include <vector>

#include "diagnosis/diagnosis_runner.h"

namespace quenda {

// A stage's outcome as a word: "pass", "fail", or "n/a" for a stage that did not apply
// (grey link or not run).
std::string stageOutcomeText(const StageReport& report);

// The lines of a finished run for the command line, tab-separated: "ping", "tcp" and
// "data" with the outcome and the status text (line breaks as blanks), then "sent" and
// "received" with the byte count and the bytes as hexadecimal digits.
std::vector<std::string> diagnosisReportLines(const DiagnosisRunner& runner);
// True when no stage failed.
bool diagnosisPassed(const DiagnosisRunner& runner);

}  // namespace quenda
