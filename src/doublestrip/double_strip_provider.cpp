#include "doublestrip/double_strip_provider.h"

#include <QCoreApplication>

#include "core/shutdown.h"
#include "engine/start_up.h"

namespace kaq::doublestrip {

DoubleStripProvider::DoubleStripProvider() = default;

DoubleStripProvider::~DoubleStripProvider() {
    if (!QCoreApplication::instance()) {
        // Past the application's end no socket or window may be destroyed: the system takes them.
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

int DoubleStripProvider::PartnerBoutNumber() {
    return link_ && link_->State().RightPosition > 0 ? link_->State().BoutNumber : 0;
}

int DoubleStripProvider::PartnerRight() {
    return link_ ? link_->State().RightPosition : 0;
}

int DoubleStripProvider::PartnerLeft() {
    return link_ ? link_->State().LeftPosition : 0;
}

void DoubleStripProvider::SendBout() {
    if (link_ && link_->State().LinkActive) link_->SendDoubleStripBout();
}

QString DoubleStripProvider::BoutText() {
    return link_ ? link_->State().BoutText : QString();
}

QString DoubleStripProvider::PartnerStrip() {
    return link_ ? link_->State().PartnerStrip : QString();
}

QString DoubleStripProvider::TargetStrip() {
    return link_ ? link_->State().TargetStrip : QString();
}

bool DoubleStripProvider::TakePartnerWaiting() {
    if (!link_ || !link_->State().WaitsForMaster) return false;
    link_->SetWaitsForMaster(false);
    return true;
}

void DoubleStripProvider::SetMasterWaiting(bool waiting) {
    if (link_) link_->SetMasterWaits(waiting);
}

bool DoubleStripProvider::NoMoreBouts() {
    return link_ && link_->State().NoMoreBouts;
}

void DoubleStripProvider::SetNoMoreBouts(bool none) {
    if (link_) link_->SetNoMoreBouts(none);
}

void DoubleStripProvider::EndHandOut() {
    if (link_) link_->EndHandOut();
}

void DoubleStripProvider::StopPartner() {
    if (link_) link_->StopPartner();
}

void DoubleStripProvider::HandOutTableau() {
    if (link_ && link_->State().LinkActive) link_->SendDoubleStripBout();
}

void DoubleStripProvider::ReportResult() {
    if (link_) link_->ReportResult();
}

void InstallDoubleStripProvider() {
    static DoubleStripProvider provider;
    Provider<DoubleStrip>::Install(&provider);
}

}  // namespace kaq::doublestrip
