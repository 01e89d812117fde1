#pragma once
// The report manager's image list: the pictures of the preview's export and
// mail buttons (0 export data, 1 export document, 2 mail), drawn once.
#include <QIcon>
#include <QList>

const QList<QIcon> &ImageList1();
