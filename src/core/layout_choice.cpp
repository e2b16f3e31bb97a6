#include "core/layout_choice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>

#include "core/data_folder.h"
#include "core/settings_files.h"
#include "core/state_file.h"
#include "platform/cp1252.h"

namespace kaq {
namespace {

LayoutChoiceState gChoice;

// Rows of the size table start at these widths, columns at these heights (both inclusive);
// a size below the first bound falls in the first row or column.
constexpr std::array<int, 8> kRowFrom = {0, 800, 1024, 1280, 1360, 1440, 1600, 1920};
constexpr std::array<int, 7> kColumnFrom = {0, 570, 738, 870, 994, 1020, 1050};

// Not every cell follows the nearest size: a 1600-wide screen of 738..869 lines gets the
// 1280x768 board, and a 1360-wide one of 994 lines or more the 1280x1024 board.
constexpr std::array<std::array<const char*, 7>, 8> kSizeTable = {{
    {"640x480", "640x480", "640x480", "640x480", "640x480", "640x480", "640x480"},
    {"640x480", "800x600", "800x600", "800x600", "800x600", "800x600", "800x600"},
    {"640x480", "1024x600", "1024x768", "1024x768", "1024x768", "1024x768", "1024x768"},
    {"640x480", "1024x600", "1280x768", "1280x768", "1280x1024", "1280x1024", "1280x1024"},
    {"640x480", "1024x600", "1360x768", "1360x768", "1280x1024", "1280x1024", "1280x1024"},
    {"640x480", "1024x600", "1360x768", "1440x900", "1440x900", "1440x900", "1440x900"},
    {"640x480", "1024x600", "1280x768", "1600x900", "1600x900", "1680x1050", "1680x1050"},
    {"640x480", "1024x600", "1280x768", "1600x900", "1600x900", "1680x1050", "1920x1080"},
}};

template <std::size_t N>
std::size_t BandOf(const std::array<int, N>& from, int value) {
    std::size_t band = 0;
    for (std::size_t i = 1; i < N; ++i)
        if (value >= from[i]) band = i;
    return band;
}

struct TabletRow {
    int MinWidth, MaxWidth, MinHeight, MaxHeight;
    const char* Layout;
};
constexpr int kNoLimit = std::numeric_limits<int>::max();
constexpr std::array<TabletRow, 4> kTabletTable = {{
    {1280, 1359, 738, 993, "DERIZ1280x800T"},
    {1360, 1439, 738, 993, "DERIZ1360x768T"},
    {1600, 1919, 870, 1019, "DERIZ1600x900T"},
    {1920, kNoLimit, 1050, kNoLimit, "DERIZ1920x1080T"},
}};

// A whole positive number of pixels, digits only; a bound keeps it far from overflow.
std::optional<int> PixelCount(QStringView digits) {
    if (digits.isEmpty() || digits.size() > 6) return std::nullopt;
    int value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value <= 0) return std::nullopt;
    return value;
}

}  // namespace

LayoutChoiceState& LayoutChoice() {
    return gChoice;
}

void ResetLayoutChoice() {
    gChoice = LayoutChoiceState{};
}

QString SizeLayout(int width, int height) {
    return QStringLiteral("DERIZ") + QLatin1String(kSizeTable[BandOf(kRowFrom, width)][BandOf(kColumnFrom, height)]);
}

QString TabletLayout(int width, int height) {
    for (const TabletRow& row : kTabletTable)
        if (width >= row.MinWidth && width <= row.MaxWidth && height >= row.MinHeight && height <= row.MaxHeight)
            return QLatin1String(row.Layout);
    return {};
}

std::optional<SavedChoice> ParseSavedChoice(const QString& text) {
    QStringView rest(text);
    SavedChoice choice;
    if (rest.startsWith(u'T')) {
        choice.Tablet = true;
        rest = rest.mid(1);
    }
    const qsizetype x = rest.indexOf(u'x');
    if (x < 0) return std::nullopt;
    const auto width = PixelCount(rest.left(x));
    const auto height = PixelCount(rest.mid(x + 1));
    if (!width || !height) return std::nullopt;
    choice.Width = *width;
    choice.Height = *height;
    return choice;
}

QString ChoiceText(const SavedChoice& choice) {
    return QStringLiteral("%1%2x%3").arg(choice.Tablet ? "T" : "").arg(choice.Width).arg(choice.Height);
}

QString DecideLayout(LayoutChoiceState& state, const QString& savedText) {
    if (const auto saved = ParseSavedChoice(savedText)) {
        state.RezChosen = true;
        state.RezWidth = saved->Width;
        state.RezHeight = saved->Height;
        // A hand-edited tablet size outside the tablet rows still names a size: the size
        // table serves it rather than leaving the run without a board.
        if (saved->Tablet && !TabletLayout(saved->Width, saved->Height).isEmpty()) state.RezTablet = true;
    }
    QString name;
    if (state.RezChosen && state.RezTablet) name = TabletLayout(state.RezWidth, state.RezHeight);
    if (name.isEmpty()) name = SizeLayout(state.RezWidth, state.RezHeight);
    state.LayoutName = name;
    return name;
}

QString RezDefaultPath() {
    return DataFolderPath() + QStringLiteral("RezDefault.kaq");
}

QString ReadSavedChoice(const QString& path) {
    // Only a first line is ever written; a large file is not a saved choice.
    constexpr qint64 kMostBytes = 4096;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.read(kMostBytes + 1);
    if (bytes.size() > kMostBytes) return {};
    const QStringList items = ReadItems(bytes);
    return items.isEmpty() ? QString() : items.first();
}

void KeepSavedChoice(const QString& path, bool keep, const QString& text) {
    if (!keep) {
        QFile::remove(path);
        return;
    }
    // The choice is made before start-up sets up the data folder: it may not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString clean = text;
    clean.remove(u'"');
    ReplaceFile(path, '"' + platform::ToCp1252(clean) + "\"\r\n");
}

const std::array<PickerButton, 15>& PickerButtons() {
    static const std::array<PickerButton, 15> buttons = {{
        {"Command1n", PickerColumn::Normal, 640, 480},
        {"Command2n", PickerColumn::Normal, 800, 600},
        {"Command3n", PickerColumn::Normal, 1024, 768},
        {"Command4n", PickerColumn::Normal, 1280, 1024},
        {"Command1w", PickerColumn::Wide, 1024, 600},
        {"Command2w", PickerColumn::Wide, 1280, 768},
        {"Command3w", PickerColumn::Wide, 1440, 900},
        {"Command4w", PickerColumn::Wide, 1680, 1050},
        {"Command5w", PickerColumn::Wide, 1360, 768},
        {"Command6w", PickerColumn::Wide, 1920, 1080},
        {"Command7w", PickerColumn::Wide, 1600, 900},
        {"Command1T", PickerColumn::Tablet, 1280, 800},
        {"Command2T", PickerColumn::Tablet, 1360, 768},
        {"Command3T", PickerColumn::Tablet, 1600, 900},
        {"Command4T", PickerColumn::Tablet, 1920, 1080},
    }};
    return buttons;
}

QString PickerChoiceText(const PickerButton& button) {
    return ChoiceText({button.Column == PickerColumn::Tablet, button.Width, button.Height});
}

float SplashFitZoom(double workWidth, double workHeight, double splashWidth, double splashHeight) {
    if (splashWidth <= 0 || splashHeight <= 0) return 1.0f;
    const float zx = static_cast<float>(workWidth / splashWidth);
    const float zy = static_cast<float>(workHeight / splashHeight);
    return zx > zy ? zy : zx;
}

float NextSplashZoom(float zoom) {
    return static_cast<float>(static_cast<double>(zoom) * 0.95);
}

}  // namespace kaq
