#include "pool/sheet_layout.h"

namespace kaq::pool {

const SheetLayout& Pool16Layout() {
    static const SheetLayout layout = [] {
        SheetLayout l;
        l.ObjectName = QStringLiteral("frmPool16");
        l.Rows = 16;
        l.Client = QSize(1004, 694);
        l.Grid = QPoint(8, 8);
        l.Lists = QRect(l.Grid.x() + l.GridWidth() + 14, 8, 172, l.GridHeight());
        l.Panel = QRect(8, l.Grid.y() + l.GridHeight() + 12, 640, 302);
        l.Buttons = QRect(660, l.Panel.top(), 336, 302);
        return l;
    }();
    return layout;
}

}  // namespace kaq::pool
