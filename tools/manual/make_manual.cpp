// make_manual OUTPUT.pdf CHAPTER.md...: turns the user's manual, kept as Markdown in
// docs/manual, into the PDF that the Help menu opens. Chapters start on a new page; pictures are
// found beside the chapters and scaled to the text width; pages are numbered. Runs at build time,
// offscreen.

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The widest a picture may be, in the document's units (1/96 in): the text width of a Letter
// page with 20 mm margins, less a little.
constexpr double kMaxImageWidth = 620;

int fail(const QString& text) {
    std::fprintf(stderr, "make_manual: %s\n", qPrintable(text));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 3) return fail(QStringLiteral("usage: make_manual OUTPUT.pdf CHAPTER.md..."));

    QString markdown;
    for (int i = 2; i < argc; ++i) {
        QFile f(QString::fromLocal8Bit(argv[i]));
        if (!f.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read ") + f.fileName());
        markdown += QString::fromUtf8(f.readAll()) + QStringLiteral("\n\n");
    }
    const QString folder = QFileInfo(QString::fromLocal8Bit(argv[2])).absolutePath();

    QTextDocument doc;
    QFont body(QStringLiteral("Liberation Sans"));
    body.setPointSizeF(10.5);
    doc.setDefaultFont(body);
    doc.setDefaultStyleSheet(QStringLiteral("th { background-color: #d8e4d8; }"));
    doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);

    // Chapters start on a new page.
    bool firstChapter = true;
    struct Picture {
        int position, length;
        QTextImageFormat format;
    };
    std::vector<Picture> pictures;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().headingLevel() == 1) {
            QTextBlockFormat f = b.blockFormat();
            if (!firstChapter) f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(b).setBlockFormat(f);
            firstChapter = false;
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (frag.isValid() && frag.charFormat().isImageFormat())
                pictures.push_back(
                    {frag.position(), frag.length(), frag.charFormat().toImageFormat()});
        }
    }
    // Tables: columns as wide as their longest cells ask (within limits), a little padding.
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table) continue;
        std::vector<double> want(static_cast<size_t>(table->columns()), 6);
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                QTextCursor cell = table->cellAt(r, c).firstCursorPosition();
                cell.setPosition(table->cellAt(r, c).lastPosition(), QTextCursor::KeepAnchor);
                const double len = std::min<qsizetype>(cell.selectedText().size(), 45);
                want[static_cast<size_t>(c)] = std::max(want[static_cast<size_t>(c)], len);
            }
        }
        double total = 0;
        for (double w : want) total += w;
        QList<QTextLength> widths;
        for (double w : want) widths << QTextLength(QTextLength::PercentageLength, 100 * w / total);
        QTextTableFormat f = table->format();
        f.setColumnWidthConstraints(widths);
        f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        f.setCellPadding(3);
        f.setCellSpacing(0);
        f.setBorderCollapse(true);
        table->setFormat(f);
    }

    // Pictures: loaded from the manual's folder (a missing one stops the build rather than
    // leaving a hole in the manual) and scaled down to the text width.
    for (Picture& p : pictures) {
        const QString name = p.format.name();
        QImage image(folder + QLatin1Char('/') + name);
        if (image.isNull()) return fail(QStringLiteral("missing picture ") + name);
        doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
        const double scale = std::min(1.0, kMaxImageWidth / image.width());
        p.format.setWidth(image.width() * scale);
        p.format.setHeight(image.height() * scale);
        QTextCursor c(&doc);
        c.setPosition(p.position);
        c.setPosition(p.position + p.length, QTextCursor::KeepAnchor);
        c.setCharFormat(p.format);
    }

    QPdfWriter pdf(QString::fromLocal8Bit(argv[1]));
    pdf.setTitle(QStringLiteral("Tarnex User's Manual"));
    pdf.setCreator(QStringLiteral("Tarnx make_manual"));
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                  QMarginsF(20, 18, 20, 22), QPageLayout::Millimeter));
    pdf.setResolution(300);

    // The document is laid out in units of 1/96 in, as on a screen, and drawn page by page
    // scaled to the writer's resolution; the page number goes in the bottom margin.
    const QRect paint = pdf.pageLayout().paintRectPixels(pdf.resolution());
    const double scale = pdf.resolution() / 96.0;
    const QSizeF page(paint.width() / scale, paint.height() / scale);
    doc.setPageSize(page);
    doc.setDocumentMargin(0);
    QPainter painter(&pdf);
    const int pages = doc.pageCount();
    QFont footer(QStringLiteral("Liberation Sans"));
    footer.setPointSizeF(9);
    for (int i = 0; i < pages; ++i) {
        if (i > 0) pdf.newPage();
        painter.save();
        painter.scale(scale, scale);
        painter.translate(0, -i * page.height());
        doc.drawContents(&painter, QRectF(0, i * page.height(), page.width(), page.height()));
        painter.restore();
        painter.setFont(footer);
        const QRectF below(0, paint.height() + 20 * scale, paint.width(), 30 * scale);
        painter.drawText(below, Qt::AlignCenter, QString::number(i + 1));
        if (i > 0) {
            painter.drawText(below, Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("Tarnex User's Manual"));
        }
    }
    painter.end();
    if (!QFileInfo::exists(QString::fromLocal8Bit(argv[1])))
        return fail(QStringLiteral("could not write ") + QString::fromLocal8Bit(argv[1]));
    return 0;
}
