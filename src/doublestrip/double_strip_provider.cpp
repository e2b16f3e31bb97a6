#include "doublestrip/double_strip_provider.h"

#include <QCoreApplication>
#include <optional>

#include "core/shutdown.h"
#include "core/status_record.h"
#include "engine/start_up.h"
#include "engine/time_defaults.h"

namespace kaq::doublestrip {

DoubleStripProvider::DoubleStripProvider() = default;

DoubleStripProvider::~DoubleStripProvider() {
    if (!QCoreApplication::instance()) {
        // Past the application's end no socket or window may be destroyed: the system takes them.
        (void)keptWindow_.release();
        (void)window_.release();
        (void)link_.release();
        (void)presence_.release();
        (void)connection_.release();
        return;
    }
    if (link_) link_->Shutdown();
}

void DoubleStripProvider::Preload() {
    if (link_) return;
    connection_ = std::make_unique<QtConnection>();
    presence_ = std::make_unique<QtPresenceSockets>();
    link_ = std::make_unique<LinkController>(side_, *connection_, *presence_, engine::StartUpFiles().StripNames);
    window_ = std::make_unique<DoubleStripWindow>(*link_);
    keptWindow_ = std::make_unique<KeptResultWindow>(*link_);
    link_->Load(ReadDSDefaults());
}

bool DoubleStripProvider::LinkActive() {
    return link_ && link_->State().LinkActive;
}

bool DoubleStripProvider::Serving() {
    return link_ && link_->State().Serving;
}

void DoubleStripProvider::Offer() {
    if (!link_) return;
    link_->StartListener();
    link_->ShowConxState();
}

void DoubleStripProvider::Withdraw() {
    if (link_) link_->Withdraw();
}

void DoubleStripProvider::Close() {
    if (!link_) return;
    // At the end of the program the sockets just close; otherwise this is Clear All's part.
    if (Confirm().Quitting)
        link_->Shutdown();
    else
        link_->ClearAll();
}

void DoubleStripProvider::ShowWindow() {
    if (window_) window_->Open();
}

bool DoubleStripProvider::FocusWindowIfVisible() {
    if (!window_ || !window_->isVisible()) return false;
    window_->activateWindow();
    window_->setFocus(Qt::OtherFocusReason);
    return true;
}

void DoubleStripProvider::CaptureStatus(StatusRecord& status) {
    if (link_) status.DoubleStripKept = EncodeKept(link_->Kept());
}

void DoubleStripProvider::RestoreStatus(const StatusRecord& status) {
    if (!link_ || status.DoubleStripKept.isEmpty()) return;
    // A status whose text does not read was refused as it was read.
    if (const std::optional<KeptForMaster> kept = DecodeKept(status.DoubleStripKept)) link_->KeepRestored(*kept);
}

QString DoubleStripProvider::StatusFault(const StatusRecord& status) {
    if (status.DoubleStripKept.isEmpty()) return {};
    QString why;
    const std::optional<KeptForMaster> kept = DecodeKept(status.DoubleStripKept, &why);
    if (!kept) return why;
    // A pool's bouts end at the pool's score the status holds; a tableau's at its format's.
    const int poolMaxScore =
        status.PoolMaxScore >= 1 && status.PoolMaxScore <= 99 ? status.PoolMaxScore : engine::Parameters().PoolMaxScore;
    return KeptResultFault(*kept, [&](int type) { return ServedTouchLimit(type, poolMaxScore); });
}

void DoubleStripProvider::CompetitionBegins() {
    if (link_) link_->CompetitionBegins();
}

SheetBout DoubleStripProvider::PartnerBout() {
    if (!link_ || link_->State().RightPosition <= 0) return {};
    const LinkState& s = link_->State();
    const bool tableau = side_.Mode() == CompetitionMode::DirectElimination;
    return {tableau ? s.DEBoutNumber : s.BoutNumber, s.RightPosition, s.LeftPosition};
}

std::vector<int> DoubleStripProvider::BoutsAway() {
    return link_ ? link_->BoutsAway() : std::vector<int>{};
}

HandOutAnswer DoubleStripProvider::BoutCompleted() {
    if (!link_) return {};
    if (side_.Mode() == CompetitionMode::DirectElimination) {
        // A tableau hands out while the link lasts; the master's Make Final ends it.
        link_->MasterTableauBoutCompleted();
        return {};
    }
    // The pool as its sheet left it: the bout it put up for this strip, and the bouts still open.
    const PoolFacts pool = side_.Pool();
    const std::optional<Pick> own = MasterPoolBout(pool.Order, pool.BoutTotal, pool.CurrentBout);
    const bool leftBeside = own && PoolBoutLeftBeside(pool.Order, pool.BoutTotal, own->Right, own->Left);
    const BoutCompletedAnswer a = link_->MasterBoutCompleted(own.has_value(), leftBeside);
    return {a.Wait, a.HandOutEnded};
}

void DoubleStripProvider::CompetitionFinished(bool tableauFollows) {
    if (link_) link_->MasterCompetitionFinished(tableauFollows);
}

void DoubleStripProvider::ReportResult() {
    if (link_) link_->ReportResult();
}

ServedPlace DoubleStripProvider::ServedBoutPlace() {
    if (!link_ || !link_->State().Serving) return {};
    return {link_->State().MasterTableau, link_->State().MasterBout};
}

void InstallDoubleStripProvider() {
    static DoubleStripProvider provider;
    Provider<DoubleStrip>::Install(&provider);
}

}  // namespace kaq::doublestrip
