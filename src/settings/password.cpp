/*
 * Keeps the state behind a password entry and change dialog and reports it through signals.
 * Activate loads the stored digest, typing updates the typed one, and Check compares the two to
 * set granted_. Only a granted session can enable saving a new password, and Done passes the
 * answer to the weapon parameters before clearing the entry.
 */
#include "settings/password.h"

#include "core/settings_files.h"
#include "engine/time_defaults.h"
#include "platform/settings_store.h"
#include "platform/untraced.h"
#include "settings/weapon_parameters.h"

namespace kaq::settings {
namespace {

const QString kSecurity = QStringLiteral("Security");
const QString kSettings = QStringLiteral("Settings");
const QString kPassword = QStringLiteral("Password");

}  // namespace

AccessPassword& ThePassword() {
    static AccessPassword password;
    return password;
}

void AccessPassword::Activate() {
    changedShown_ = false;
    granted_ = false;
    typedDigest_.clear();
    password_.clear();
    storedDigest_ = platform::AppSettings().Get(kSecurity, kPassword);
    TheWeaponParameters().Lock();
    emit changed();
    emit focusRequested(QStringLiteral("txtPW"));
}

void AccessPassword::PasswordTyped(const QString& text) {
    // New and confirmed passwords are cut to the same length, so an overlong password still gives
    // the same digest when typed again.
    password_ = text.left(kPasswordLength);
    // An emptied box is no password: it must not keep the digest of what was there before.
    typedDigest_ = password_.isEmpty() ? QString() : PasswordDigest(password_);
}

void AccessPassword::Check() {
    accessShown_ = true;
    // No stored digest is no password either: nothing typed may match it.
    granted_ = !typedDigest_.isEmpty() && !storedDigest_.isEmpty() && typedDigest_ == storedDigest_;
    // A failed check withdraws saving, but a passed one does not enable it; that waits for the
    // next edit of the new or confirmed text.
    if (!granted_) saveEnabled_ = false;
    emit changed();
    if (granted_) emit focusRequested(QStringLiteral("cmdDone"));
}

void AccessPassword::Done() {
    // Checking again makes the answer fit the text as it stands now, and it must be handed on
    // before granted_ is cleared below.
    Check();
    TheWeaponParameters().PasswordAnswered(granted_);
    password_.clear();
    new_.clear();
    confirm_.clear();
    typedDigest_.clear();
    saveEnabled_ = false;
    accessShown_ = false;
    granted_ = false;
    emit changed();
    emit closeRequested();
}

void AccessPassword::NewTyped(const QString& text) {
    new_ = text.left(kPasswordLength);
    NewOrConfirmChanged();
}

void AccessPassword::ConfirmTyped(const QString& text) {
    confirm_ = text.left(kPasswordLength);
    NewOrConfirmChanged();
}

void AccessPassword::NewOrConfirmChanged() {
    const bool was = saveEnabled_;
    saveEnabled_ = granted_ && !confirm_.isEmpty() && new_ == confirm_;
    emit changed();
    // Focus moves only when saving becomes possible: with new "abcd", confirming "abc" does
    // nothing and "abcd" moves it once.
    if (saveEnabled_ && !was) emit focusRequested(QStringLiteral("cmdSavePW"));
}

void AccessPassword::SaveClicked() {
    if (!saveEnabled_) return;
    const QString digest = PasswordDigest(confirm_);
    // Updated along with the store, so the next Check compares against the new password without
    // another Activate.
    storedDigest_ = digest;
    platform::SettingsStore& store = platform::AppSettings();
    store.Set(kSecurity, kPassword, digest);
    store.Set(kSettings, kPassword, digest);
    // The timings saved from now on are bound to the new password, so the next start takes them.
    engine::Defaults().SettingsPasswordDigest = digest;
    new_.clear();
    confirm_.clear();
    changedShown_ = true;
    saveEnabled_ = false;
    emit changed();
}

// With the stored digest cleared too, Check refuses everything until Activate reads it again.
// Unlike Done, this gives the weapon parameters no answer and requests no close.
KAQ_UNTRACED void AccessPassword::Reset() {
    password_.clear();
    new_.clear();
    confirm_.clear();
    typedDigest_.clear();
    storedDigest_.clear();
    granted_ = accessShown_ = saveEnabled_ = changedShown_ = false;
    emit changed();
}

}  // namespace kaq::settings
