#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

#include "core/settings_windows.h"
#include "core/vocabulary.h"

// The competitor entry (frmFencerDataInput, "Enter the Competitors Information") as a model
// without widgets: the 16 rows, which mirror the fencer table; the number, name, club and
// country boxes with the look-up lists; the name options; and what the buttons do: Add, Remove,
// Enable Editing, Clear List, Change Type, Done, Cancel, Save List and Load List. The window
// (fencer_entry_window.h) shows it and forwards the operator's actions; tests drive it alone.
namespace kaq::competition {

inline const QString kClubPlaceholder = QStringLiteral("- Club");
inline const QString kCountryPlaceholder = QStringLiteral("- Country");

// One event type: the configuration options it selects, the competition mode it gives and the
// bout type that stands for it in a competitor list.
struct EventType {
    BoutType boutType;
    CompetitionMode mode;
    FormatKind kind;
    DeFormat de;
    TeamFormat team;
};
// Pool, DE in 3 and 2 periods, best of 3, youth 10, team relay, nine-bout team match.
const std::array<EventType, 7>& EventTypes();

// A look-up box: its text and the list item chosen, -1 when none.
struct LookupBox {
    QString Text;
    int Item = -1;
};

class FencerEntry : public QObject {
    Q_OBJECT
public:
    static constexpr int kRows = 16;

    // --- what the window shows ---
    // A row holds a fencer when its entry of the fencer table has a display name.
    bool RowFilled(int row) const;
    QString RowName(int row) const;     // the display name, or "- Name"
    QString RowClub(int row) const;     // the club, or "- Club"
    QString RowCountry(int row) const;  // the country's name (its code when not listed), or "- Country"
    bool RemoveEnabled(int row) const;
    const QStringList& Numbers() const { return numbers_; }  // cboFencerNum's items
    int NumberItem() const { return numberItem_; }
    const LookupBox& NameBox() const { return name_; }
    const LookupBox& ClubBox() const { return club_; }
    const LookupBox& CountryBox() const { return country_; }
    bool Editing() const { return editing_; }
    bool InputEnabled() const { return inputOn_; }  // Add, Change Type, Cancel
    bool BoxesEnabled() const { return boxesOn_; }  // the number and look-up boxes
    bool LoadListEnabled() const { return loadListOn_; }
    bool SaveListEnabled() const { return saveListOn_; }
    bool EnableEditEnabled() const { return enableEditOn_; }
    int CurrentTab() const { return currentTab_; }  // 1: rows 1-8, 2: rows 9-16
    int SelectedFencerNumber() const { return selectedNumber_; }
    const QString& ChangeTypeCaption() const { return changeTypeCaption_; }
    bool Shown() const { return shown_; }
    // The control the window gives the focus to next ("cboName", "cmdDone" ...); asking clears it.
    QString TakeFocusRequest();

    // --- the operator ---
    void ChooseNumber(int item);  // an item of cboFencerNum
    void ChooseTab(int tab);
    void TypeName(const QString& text);
    void TypeClub(const QString& text);
    // Three letters that are a listed country's code become that country's name.
    void TypeCountry(const QString& text);
    void PickName(int item);
    void PickClub(int item);
    void PickCountry(int item);
    // Leaving a box chooses the list item that reads exactly as its text.
    void LeaveName();
    void LeaveClub();
    void LeaveCountry();
    void SetFullNames(bool on);
    void SetReverseNames(bool on);
    // Fills the entry of the chosen number from the boxes (or corrects it while editing). False
    // when nothing was added: no number, or no name (then the operator is told).
    bool Add();
    void EnableEditing();
    // A row double-clicked: while editing, that row's fencer is chosen.
    void PickRow(int row);
    // Empties one entry in place; the others keep their numbers.
    void RemoveRow(int row);
    void ClearList();
    void ChangeType();
    void Done();
    void Cancel();
    void SaveList();
    void LoadList();

    // --- the program ---
    // The window comes up: the activation.
    void Open();
    void SetInputEnabled(bool enabled);
    void ShowChangeTypeCaption(const QString& caption);
    // The fencer table or the look-up lists were changed elsewhere: the rows follow.
    void TablesChanged();
    // Quick set-up filled the fencer table: every number is offered again.
    void OfferAllNumbers();
    // The whole competition was cleared: editing is possible again, and no number is offered
    // until the window is next opened.
    void ListCleared();
    // Back to a fresh start (tests).
    void Reset();

signals:
    void Changed();

private:
    void SetBox(LookupBox& box, const QString& text);
    void Leave(LookupBox& box, const QStringList& items);
    // Chooses fencer number `number` in cboFencerNum when it is offered.
    void ChooseFencerNumber(int number);
    int FirstEmptyRow(int rows = kRows) const;
    void PlaceholderBoxes();
    void Close();
    bool FocusOtherWindows() const;
    void RefuseStart(CompetitionMode mode);
    void ApplyEventType(BoutType boutType);
    void Notify();

    QStringList numbers_;
    int numberItem_ = -1;
    LookupBox name_, club_, country_;
    bool editing_ = false;
    bool inputOn_ = true;
    bool boxesOn_ = true;
    bool removeOn_ = true;
    bool loadListOn_ = true;
    bool saveListOn_ = true;
    bool enableEditOn_ = false;
    int currentTab_ = 1;
    int selectedNumber_ = 1;
    QString changeTypeCaption_ = QStringLiteral("Pool");
    bool shown_ = false;
    QString focusRequest_;
};

// The entry of this run.
FencerEntry& Entry();

// A competition has been started and has competitors.
bool CompetitionRunning();
// The bout on the board or the competition has begun: a score, a run of the clock, or a bout of
// the competition past its first, as the sheet of `mode` counts them.
bool CompetitionBegun(CompetitionMode mode);

}  // namespace kaq::competition
