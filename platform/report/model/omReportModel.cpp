/*
 * Converts the report model's enumerations to and from their names, and looks up or visits the
 * parts of a template. One table of names per enumeration serves both directions: nameOf indexes
 * it by the value, and enumFromName searches it for the position. The lookups return pointers into
 * the template, which keeps ownership, or null when nothing matches. The const versions run the
 * non-const ones, so each search or walk is written once.
 */
#include "platform/report/model/omReportModel.h"

#include <QStringList>

namespace omreport {

namespace {

// Names in the order of each enumeration's values.
template <typename E>
const QStringList &names();

// A name's position is its enumerator's number, so a reordered or inserted enumerator needs the
// same change here, or later names shift to the wrong value. The list is built on the first call
// and shared afterwards, which makes the returned reference safe to keep.
template <>
const QStringList &names<ObjectKind>()
{
    static const QStringList n{QStringLiteral("label"),    QStringLiteral("datatext"), QStringLiteral("memo"),
                               QStringLiteral("richtext"), QStringLiteral("line"),     QStringLiteral("shape"),
                               QStringLiteral("image"),    QStringLiteral("variable"), QStringLiteral("calc")};
    return n;
}
template <>
const QStringList &names<Alignment>()
{
    static const QStringList n{QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")};
    return n;
}
// Tables may share a spelling, as each is searched by itself: "Left" is 2 here but 0 for
// Alignment.
template <>
const QStringList &names<LinePosition>()
{
    static const QStringList n{QStringLiteral("Top"), QStringLiteral("Bottom"), QStringLiteral("Left"),
                               QStringLiteral("Right")};
    return n;
}
template <>
const QStringList &names<ShapeKind>()
{
    static const QStringList n{QStringLiteral("Rectangle"), QStringLiteral("RoundRect"), QStringLiteral("Ellipse")};
    return n;
}
template <>
const QStringList &names<SystemVariable>()
{
    static const QStringList n{QStringLiteral("PageNumber"), QStringLiteral("PageCount"),
                               QStringLiteral("PageNofM"),   QStringLiteral("PrintDate"),
                               QStringLiteral("PrintTime"),  QStringLiteral("PrintDateTime")};
    return n;
}
template <>
const QStringList &names<CalcFunction>()
{
    static const QStringList n{QStringLiteral("Sum"), QStringLiteral("Count"), QStringLiteral("Min"),
                               QStringLiteral("Max"), QStringLiteral("Average")};
    return n;
}
template <>
const QStringList &names<BandKind>()
{
    static const QStringList n{QStringLiteral("title"),     QStringLiteral("pageheader"), QStringLiteral("header"),
                               QStringLiteral("detail"),    QStringLiteral("footer"),     QStringLiteral("summary"),
                               QStringLiteral("pagefooter")};
    return n;
}
// The mixed upper and lower case matters, because names are matched exactly when read back.
template <>
const QStringList &names<CriteriaKind>()
{
    static const QStringList n{QStringLiteral("Field"), QStringLiteral("OR"), QStringLiteral("NOT"),
                               QStringLiteral("Begin"), QStringLiteral("End")};
    return n;
}
template <>
const QStringList &names<CriteriaOperator>()
{
    static const QStringList n{QStringLiteral("Equal"),       QStringLiteral("NotEqual"),
                               QStringLiteral("LessThan"),    QStringLiteral("LessThanOrEqualTo"),
                               QStringLiteral("GreaterThan"), QStringLiteral("GreaterThanOrEqualTo"),
                               QStringLiteral("Like"),        QStringLiteral("NotLike"),
                               QStringLiteral("Between"),     QStringLiteral("NotBetween"),
                               QStringLiteral("InList"),      QStringLiteral("NotInList"),
                               QStringLiteral("Blank"),       QStringLiteral("NotBlank")};
    return n;
}
template <>
const QStringList &names<Orientation>()
{
    static const QStringList n{QStringLiteral("Portrait"), QStringLiteral("Landscape")};
    return n;
}
// "None" is an ordinary value with number 0, distinct from the empty text that an unknown value
// gives.
template <>
const QStringList &names<Duplex>()
{
    static const QStringList n{QStringLiteral("None"), QStringLiteral("LongEdge"), QStringLiteral("ShortEdge")};
    return n;
}

// value() gives an empty string for a number outside the table, where at() would be out of bounds.
template <typename E>
QString enumName(E e)
{
    return names<E>().value(int(e));
}

}  // namespace

// The overloads from here on choose the table by the argument's type, which keeps the tables and
// the template private to this file.
QString nameOf(ObjectKind k)
{
    return enumName(k);
}
QString nameOf(Alignment a)
{
    return enumName(a);
}
QString nameOf(LinePosition p)
{
    return enumName(p);
}
QString nameOf(ShapeKind s)
{
    return enumName(s);
}
QString nameOf(SystemVariable v)
{
    return enumName(v);
}
QString nameOf(CalcFunction f)
{
    return enumName(f);
}
QString nameOf(BandKind k)
{
    return enumName(k);
}
QString nameOf(CriteriaKind k)
{
    return enumName(k);
}
QString nameOf(CriteriaOperator op)
{
    return enumName(op);
}
QString nameOf(Orientation o)
{
    return enumName(o);
}
QString nameOf(Duplex d)
{
    return enumName(d);
}

// Matching is exact, case included: "Count" is at position 1 of the CalcFunction table and yields
// that enumerator, while "count" yields false. On failure `out` is left as it was, so a caller can
// set a default in it beforehand.
template <typename E>
bool enumFromName(const QString &name, E &out)
{
    const int i = int(names<E>().indexOf(name));
    if (i < 0)
        return false;
    out = E(i);
    return true;
}

// The template's body is in this file, so other files can link only to the types instantiated
// here. A new enumeration needs its table of names, a nameOf overload and a line in this list.
template bool enumFromName(const QString &, ObjectKind &);
template bool enumFromName(const QString &, Alignment &);
template bool enumFromName(const QString &, LinePosition &);
template bool enumFromName(const QString &, ShapeKind &);
template bool enumFromName(const QString &, SystemVariable &);
template bool enumFromName(const QString &, CalcFunction &);
template bool enumFromName(const QString &, BandKind &);
template bool enumFromName(const QString &, CriteriaKind &);
template bool enumFromName(const QString &, CriteriaOperator &);
template bool enumFromName(const QString &, Orientation &);
template bool enumFromName(const QString &, Duplex &);

// The first band of the kind wins if there are several. Group headers and footers are kept in
// `groups` and are not searched.
Band *ReportTemplate::band(BandKind kind)
{
    for (Band &b : bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

// Casting const away is sound because the search changes nothing, and the result is const again
// for the caller.
const Band *ReportTemplate::band(BandKind kind) const
{
    return const_cast<ReportTemplate *>(this)->band(kind);
}

// Names are compared without regard to case, so of two views called "Orders" and "ORDERS" the
// earlier one is found.
DataView *ReportTemplate::dataView(const QString &viewName)
{
    for (DataView &v : dataViews)
        if (v.name.compare(viewName, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

// The same rule as for data views: case is ignored and the first match is returned.
const Parameter *ReportTemplate::parameter(const QString &paramName) const
{
    for (const Parameter &p : parameters)
        if (p.name.compare(paramName, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// Visits the bands in their stored order, then for each group its header before its footer. With
// two groups that is header 1, footer 1, header 2, footer 2. `fn` may change an object in place,
// but must not add or remove objects, bands or groups, since the loops are iterating over them.
void ReportTemplate::forEachObject(const std::function<void(ReportObject &)> &fn)
{
    for (Band &b : bands)
        for (ReportObject &o : b.objects)
            fn(o);
    for (Group &g : groups) {
        for (ReportObject &o : g.header.objects)
            fn(o);
        for (ReportObject &o : g.footer.objects)
            fn(o);
    }
}

// The lambda hands each object on as const, so `fn` cannot change the template although the walk
// runs on a non-const one.
void ReportTemplate::forEachObject(const std::function<void(const ReportObject &)> &fn) const
{
    const_cast<ReportTemplate *>(this)->forEachObject([&fn](ReportObject &o) { fn(o); });
}

}  // namespace omreport
