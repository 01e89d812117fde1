#pragma once
// The utility's message boxes besides the error box (StopMsg): every one is
// modal with a single OK button.
#include <QString>

void InformationBox(const QString &text);
void WarningBox(const QString &text);
