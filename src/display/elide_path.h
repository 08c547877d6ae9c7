#pragma once
// A path shortened to a width for a label: the file name is what tells the operator which file is
// meant, so the path loses characters at its start and keeps the name and as much of the folder
// before it as fits ("…/share/tests/TestData.tnx"). A name too long for the width by itself is
// shortened in its middle.

#include <QFontMetrics>
#include <QString>

namespace tnx {

QString ElidePath(const QString& path, const QFontMetrics& metrics, int width);

}  // namespace tnx
