#pragma once

namespace kaq::sheets {

// The window of a competition sheet, as the sheet's logic knows it: it shows the sheet's model
// as it now stands.
class SheetWindow {
public:
    virtual ~SheetWindow() = default;
    virtual void Mirror() = 0;
};

}  // namespace kaq::sheets
