#pragma once
// Application-wide timing of hints (tool tips): the delay before a hint shows
// and how long it stays up. Moving from one control's hint to the next shows
// the next hint after Qt's fixed short pause (20 ms).

// Applies the timing to the running application. Call again after the
// application style changes, since the style carries the show delay.
void SetHintTiming(int showDelayMs, int hidePauseMs);
