#pragma once
// The small pictures of the request statuses, by the image index that the
// status list and the status box use: 0 "Drafts", 1 "Submitted",
// 2 "Reviewed", 3 "Assigned", 4 "Completed", 5 "Un-Resolved", 6 "Rejected"
// and "Canceled", 12 "Replies" (also the grid's reply marker), 14 "All".
// Painted here, so they are sharp at any screen scale.
#include <QIcon>

// An empty icon for an index without a picture.
QIcon StatusImage(int index);
