#pragma once
// What a note the note reader refuses holds beyond its limits
// (omNoteLimits.h), in words a message can show.
#include "platform/htmledit/omNoteLimits.h"

#include <QString>

namespace omhtml {

// A phrase that ends "the note holds ...": "more than 20,000 tags".
QString noteExcessText(NoteExcess excess);

}  // namespace omhtml
