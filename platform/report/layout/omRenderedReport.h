#pragma once
// A report laid out: its pages as display lists, the fonts they were
// measured with, the pictures and rich texts they show, and the outline.
// Devices and the preview paint from it; nothing here runs a query again.
#include "platform/report/layout/omDisplayList.h"
#include "platform/report/layout/omFontTable.h"
#include "platform/report/layout/omRichText.h"

#include <QCache>
#include <QImage>

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace omreport {

class RenderedReport {
public:
    QString name;  // the template's name
    PageSetup page;
    PrinterSetup printer;
    std::vector<DisplayPage> pages;
    std::vector<OutlineEntry> outline;
    FontTable fonts;

    // Pages laid out so far, or as many as an earlier run of the same rows
    // made while the pages are handed on one by one.
    int pageCount() const { return qMax(int(pages.size()), expectedPages); }
    int expectedPages = 0;

    // Resources the display lists refer to by number.
    int addPicture(const QByteArray &encoded);
    // A layout already made for the source is kept for painting.
    int addRichText(const RichTextSource &source, std::unique_ptr<RichTextLayout> laidOut = {});

    // Decoded or laid out when first painted; a few are kept. A picture too
    // large to keep gives nullptr.
    const QImage *picture(int id) const;
    // A picture as it was given, encoded in its own format.
    const QByteArray &pictureBytes(int id) const { return m_pictures[size_t(id)]; }
    const RichTextLayout *richText(int id) const;

    // What a device reads off the pages (a spreadsheet's cells, say), made
    // by make on the first request and then kept with the report, so that
    // printing the same run again does not work it out again.
    template <class T, class Make>
    const T &derived(Make make) const
    {
        std::shared_ptr<const void> &kept = m_derived[std::type_index(typeid(T))];
        if (!kept)
            kept = std::make_shared<const T>(make());
        return *static_cast<const T *>(kept.get());
    }

private:
    std::vector<QByteArray> m_pictures;
    QHash<QByteArray, int> m_pictureIds;
    std::vector<RichTextSource> m_richTexts;
    mutable QCache<int, QImage> m_decoded{256 * 1024};  // KB
    mutable QCache<int, RichTextLayout> m_layouts{32};
    mutable std::unordered_map<std::type_index, std::shared_ptr<const void>> m_derived;
};

}  // namespace omreport
