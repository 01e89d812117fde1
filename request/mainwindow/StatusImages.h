#pragma once
// The small pictures of the request statuses, by the image index that the
// status list and the status box use: 0 "Drafts", 1 "Submitted",
// 2 "Reviewed", 3 "Assigned", 4 "Completed", 5 "Un-Resolved", 6 "Rejected"
// and "Canceled", 12 "Replies" (also the grid's reply marker), 14 "All".
// Painted here, so they are sharp at any screen scale.
#include "request/data/RequestStatus.h"

#include <QComboBox>
#include <QIcon>

#include <utility>

// An empty icon for an index without a picture.
QIcon StatusImage(int index);

// The status list's items, caption and image index: "All" and "Replies",
// then the eight request statuses.
inline constexpr std::pair<QLatin1String, int> kStatusListItems[] = {
    {RequestStatus::All, 14},      {RequestStatus::Replies, 12},   {RequestStatus::Drafts, 0},
    {RequestStatus::Submitted, 1}, {RequestStatus::Reviewed, 2},   {RequestStatus::Assigned, 3},
    {RequestStatus::Completed, 4}, {RequestStatus::UnResolved, 5}, {RequestStatus::Rejected, 6},
    {RequestStatus::Canceled, 6}};

// The detail page's status box: the request statuses with their pictures,
// shown and never chosen here (the list does not open, keys and the wheel
// change nothing).
class StatusImageBox : public QComboBox {
    Q_OBJECT
public:
    explicit StatusImageBox(QWidget *parent = nullptr);
    void showPopup() override {}

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
};
