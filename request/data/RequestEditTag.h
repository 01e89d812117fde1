#pragma once
// Who started the edit under way of the request dataset, kept in the
// dataset's tag while the edit lasts. An edit the requester starts opens the
// Request page, and its save marks the request changed by the requester. A
// status action of the list edits the request where the list shows it;
// Mark as Read stores no change by the requester. A status action names
// itself for its own edit only, so every edit after it is the requester's.
namespace RequestEditTag {

constexpr int Requester = 0;
constexpr int StatusAction = 99;  // Submit
constexpr int MarkRead = 98;

inline bool StartedByStatusAction(int tag)
{
    return tag == StatusAction || tag == MarkRead;
}

}  // namespace RequestEditTag
