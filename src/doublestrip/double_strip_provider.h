#pragma once
#include <memory>

#include "core/double_strip.h"
#include "doublestrip/double_strip_window.h"
#include "doublestrip/kept_result_window.h"
#include "doublestrip/link_controller.h"
#include "doublestrip/program_side.h"
#include "doublestrip/qt_transport.h"

// The double strip as the rest of the program reaches it: the link, its sockets and its window,
// made at start-up and kept for the whole run.
namespace kaq::doublestrip {

class DoubleStripProvider final : public DoubleStrip {
public:
    DoubleStripProvider();
    ~DoubleStripProvider() override;

    void Preload() override;
    bool LinkActive() override;
    bool Serving() override;
    void Offer() override;
    void Withdraw() override;
    void Close() override;
    void ShowWindow() override;
    bool FocusWindowIfVisible() override;
    void CaptureStatus(StatusRecord& status) override;
    void RestoreStatus(const StatusRecord& status) override;
    QString StatusFault(const StatusRecord& status) override;

    void CompetitionBegins() override;
    SheetBout PartnerBout() override;
    std::vector<int> BoutsAway() override;
    HandOutAnswer BoutCompleted() override;
    void CompetitionFinished(bool tableauFollows) override;
    void ReportResult() override;
    ServedPlace ServedBoutPlace() override;

    LinkController* Link() { return link_.get(); }

private:
    ProgramSide side_;
    std::unique_ptr<QtConnection> connection_;
    std::unique_ptr<QtPresenceSockets> presence_;
    std::unique_ptr<LinkController> link_;
    std::unique_ptr<DoubleStripWindow> window_;
    std::unique_ptr<KeptResultWindow> keptWindow_;
};

// Installs the double strip's provider (the program does this once).
void InstallDoubleStripProvider();

}  // namespace kaq::doublestrip
