// The General page in layouts instead of fixed places, and a window that may grow.
#pragma once

#include "ui_Corvane.h"

#include <functional>

class QMainWindow;

// Lays the page out, frees the window's size and opens it at the kept size. `placeScales`
// puts the meter's scale labels along its bar again after the bar has changed its width.
void LayOutGeneralPage(Ui::CorvaneClass& ui, QMainWindow* window, std::function<void()> placeScales);

// Widens and heightens every label, button and combo box of a dialog laid out by hand to what
// its text needs, and the dialog to hold them all.
void FitTexts(QWidget* dialog);
