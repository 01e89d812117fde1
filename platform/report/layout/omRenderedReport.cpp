/*
 * Keeps the pictures and rich texts of a report under ids that are their indices in the stored
 * vectors. The sources stay for the report's lifetime, while decoded images and layouts live in
 * bounded caches and are made again from the sources when asked for after eviction.
 */
#include "platform/report/layout/omRenderedReport.h"

namespace omreport {

int RenderedReport::addPicture(const QByteArray &encoded)
{
    const auto known = m_pictureIds.constFind(encoded);
    if (known != m_pictureIds.constEnd())
        return *known;  // a logo on every page is kept once
    m_pictures.push_back(encoded);
    m_pictureIds.insert(encoded, int(m_pictures.size() - 1));
    return int(m_pictures.size() - 1);
}

int RenderedReport::addRichText(const RichTextSource &source, std::unique_ptr<RichTextLayout> laidOut)
{
    m_richTexts.push_back(source);
    const int id = int(m_richTexts.size() - 1);
    if (laidOut)
        m_layouts.insert(id, laidOut.release());
    return id;
}

const QImage *RenderedReport::picture(int id) const
{
    if (const QImage *cached = m_decoded.object(id))
        return cached;
    // The cache owns the image, and insert() deletes one that costs more than the whole cache, so
    // the pointer must not be used after a failed insert.
    auto *image = new QImage(QImage::fromData(m_pictures[size_t(id)]));
    const int cost = qMax(1, int(image->sizeInBytes() / 1024));
    return m_decoded.insert(id, image, cost) ? m_decoded.object(id) : nullptr;
}

const RichTextLayout *RenderedReport::richText(int id) const
{
    if (const RichTextLayout *cached = m_layouts.object(id))
        return cached;
    m_layouts.insert(id, new RichTextLayout(m_richTexts[size_t(id)]));
    return m_layouts.object(id);
}

}  // namespace omreport
