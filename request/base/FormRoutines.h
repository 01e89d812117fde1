#pragma once
// Showing a window from a command.
class QWidget;

// Nothing without a window; otherwise shows it modally (returning when it is
// closed or hidden) or modeless.
void ShowFormModal(QWidget *form, bool modal);
