#pragma once
// Reads a PDF back with poppler's tools, which nobody here wrote: the words with their boxes in
// inches, the document information, the fonts, and page images.

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <string>
#include <vector>

namespace tnx::test {

struct PdfWord {
    int page;                       // from 1
    double xMin, yMin, xMax, yMax;  // inches from the page's top-left corner
    std::string text;
};

inline QString RunTool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline std::vector<PdfWord> ReadWords(const std::string& pdf) {
    const QString xml = RunTool("pdftotext", {"-bbox-layout", QString::fromStdString(pdf), "-"});
    std::vector<PdfWord> words;
    int page = 0;
    static const QRegularExpression re(
        R"re((<page )|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = re.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            ++page;
            continue;
        }
        QString text = m.captured(6);
        text.replace("&amp;", "&")
            .replace("&lt;", "<")
            .replace("&gt;", ">")
            .replace("&quot;", "\"");
        words.push_back({page, m.captured(2).toDouble() / 72, m.captured(3).toDouble() / 72,
                         m.captured(4).toDouble() / 72, m.captured(5).toDouble() / 72,
                         text.toStdString()});
    }
    return words;
}

// The words of one page in reading order joined by blanks, one line per text line of poppler.
inline std::string PageText(const std::string& pdf, int page) {
    return RunTool("pdftotext", {"-layout", "-f", QString::number(page), "-l",
                                 QString::number(page), QString::fromStdString(pdf), "-"})
        .toStdString();
}

// "Key: value" of pdfinfo.
inline std::string PdfInfo(const std::string& pdf, const std::string& key) {
    const QString out = RunTool("pdfinfo", {QString::fromStdString(pdf)});
    for (const QString& line : out.split('\n')) {
        if (line.startsWith(QString::fromStdString(key) + ":"))
            return line.mid(static_cast<int>(key.size()) + 1).trimmed().toStdString();
    }
    return {};
}

inline QImage PageImage(const std::string& pdf, int page, int dpi, const QString& outStem) {
    RunTool("pdftoppm",
            {"-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page),
             "-png", "-singlefile", QString::fromStdString(pdf), outStem});
    return QImage(outStem + ".png");
}

}  // namespace tnx::test
