#pragma once
#include <QString>

// A settings window's control, given the name the operator's tools know it by (and its place).
namespace kaq::settings {

template <typename W>
W* Named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

template <typename W>
W* Named(W* widget, const QString& name, int x, int y, int w, int h) {
    widget->setGeometry(x, y, w, h);
    return Named(widget, name);
}

}  // namespace kaq::settings
