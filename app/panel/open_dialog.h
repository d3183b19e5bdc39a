#pragma once

#include <QPointer>

// The contour and notch dialogs are built once and hidden when they close: one is open while
// it is shown.
template <class Dialog> bool IsOpen(const QPointer<Dialog>& dialog) {
    return dialog && dialog->isVisible();
}
