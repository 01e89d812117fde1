#pragma once
// Gives a widget, action or other object the component name it is found by.
#include <QString>

namespace omui {

template <typename T>
T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

template <typename T>
T *named(T *object, const QString &name)
{
    object->setObjectName(name);
    return object;
}

}  // namespace omui
