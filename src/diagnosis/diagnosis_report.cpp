#include "diagnosis/diagnosis_report.h"

namespace quenda {

namespace {

std::string hexDigits(const QByteArray& bytes)
{
    return bytes.toHex().toUpper().toStdString();
}

}  // namespace

std::string stageOutcomeText(const StageReport& report)
{
    if (report.result == StageResult::Pass)
        return "pass";
    if (report.result == StageResult::NotRun || report.link == LinkState::NotApplicable)
        return "n/a";
    return "fail";
}

std::vector<std::string> diagnosisReportLines(const DiagnosisRunner& runner)
{
    std::vector<std::string> lines;
    const std::pair<const char*, DiagnosisStage> stages[] = {
        {"ping", DiagnosisStage::Ping}, {"tcp", DiagnosisStage::Tcp}, {"data", DiagnosisStage::Data}};
    for (const auto& [name, stage] : stages) {
        const StageReport& report = runner.stage(stage);
        QString status = report.status;
        status.replace('\n', ' ');
        lines.push_back(std::string(name) + '\t' + stageOutcomeText(report) + '\t' + status.toStdString());
    }
    lines.push_back("sent\t" + std::to_string(runner.sent().size()) + '\t' + hexDigits(runner.sent()));
    lines.push_back("received\t" + std::to_string(runner.received().size()) + '\t' + hexDigits(runner.received()));
    return lines;
}

bool diagnosisPassed(const DiagnosisRunner& runner)
{
    for (DiagnosisStage stage : {DiagnosisStage::Ping, DiagnosisStage::Tcp, DiagnosisStage::Data})
        if (stageOutcomeText(runner.stage(stage)) == "fail")
            return false;
    // Equipment on the port whose data could not be tested (a host mode other than TCP) has
    // not passed; only a port with nothing connected has no data stage to pass.
    return runner.equipment() == Equipment::None || runner.stage(DiagnosisStage::Data).result == StageResult::Pass;
}

}  // namespace quenda
