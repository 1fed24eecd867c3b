// Renders every glyph of the private fonts with Qt, antialiasing off, at the pixel sizes the
// window uses, and compares the lit pixels and the advances with the glyph tables of
// tools/make_fonts.py. A glyph one pixel off (a wrong side bearing, a wrong ascent, a scaled
// outline) fails here.
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

using Glyphs = QMap<char32_t, QStringList>;  // code point -> rows, '#' lit

// The rows of the table assigned to `name` in the font script.
Glyphs Parse_Table(const QString& script, const QString& name, int rows) {
    const qsizetype start = script.indexOf(name + " = r\"\"\"");
    // The closing quotes are searched for from past the name and the seven characters of ` =
    // r"""`, so the opening quotes are never taken as the end.
    const qsizetype end = script.indexOf("\"\"\"", start + name.size() + 7);
    // The text runs from the name to just before the closing quotes; its first line, which holds
    // the assignment itself, is dropped.
    const QStringList lines = script.mid(start, end - start).split('\n').mid(1);
    Glyphs glyphs;
    QStringList block;
    for (const QString& line : lines) {
        // Blank lines are dropped, so each block is a header line followed directly by `rows` row
        // lines, which the loop below steps through by rows + 1.
        if (line.trimmed().isEmpty()) continue;
        block << line;
    }
    // i + rows must index the last row line of the block, so a trailing block with fewer than
    // `rows` lines after its header is ignored.
    for (qsizetype i = 0; i + rows < block.size(); i += rows + 1) {
        // The header's first word is skipped; each remaining word names one glyph, whose cells are
        // the word at the same position on every row line, so cells can hold no spaces.
        const QStringList names = block[i].split(' ', Qt::SkipEmptyParts).mid(1);
        for (qsizetype g = 0; g < names.size(); ++g) {
            const QString& n = names[g];
            // "sp" stands for the space, "U+" is followed by hex digits (U+00B0 gives 0xB0), and
            // any other name is its own first character taken as one UTF-16 unit.
            const char32_t cp = n == "sp" ? U' ' : n.startsWith("U+") ? n.mid(2).toUInt(nullptr, 16) : n[0].unicode();
            QStringList cells;
            for (int r = 0; r < rows; ++r) cells << block[i + 1 + r].split(' ', Qt::SkipEmptyParts)[g];
            // A name that appears twice keeps the cells of its last appearance.
            glyphs[cp] = cells;
        }
    }
    return glyphs;
}

// The bold face: every lit pixel also lights its right neighbour, then the hand-drawn overrides.
Glyphs Emboldened(const Glyphs& regular, const Glyphs& overrides) {
    Glyphs bold;
    for (auto it = regular.begin(); it != regular.end(); ++it) {
        QStringList rows;
        for (const QString& row : it.value()) {
            // The extra column gives the rightmost lit pixel a neighbour to light, so each bold
            // row is one cell wider: "#.#" becomes "####".
            const QString wide = row + '.';
            QString out(wide.size(), '.');
            for (qsizetype c = 0; c < wide.size(); ++c)
                if (wide[c] == '#' || (c > 0 && wide[c - 1] == '#')) out[c] = '#';
            rows << out;
        }
        bold[it.key()] = rows;
    }
    // An override replaces the whole smeared glyph and may add code points that the regular table
    // lacks.
    for (auto it = overrides.begin(); it != overrides.end(); ++it) bold[it.key()] = it.value();
    return bold;
}

// One face and size to render, with the metrics it must report.
struct Face_Case {
    QString family;
    bool bold;
    int pixel_size;
    int above;       // table rows above the baseline
    int ascent;      // expected font ascent in pixels
    int fixed_advance;  // 0: proportional, advance = glyph width + 1
};

}  // namespace

// Registering the type lets QTest::addColumn and QFETCH carry one Face_Case per data row.
Q_DECLARE_METATYPE(Face_Case)

class Font_Pixels_Test : public QObject {
    Q_OBJECT

    QMap<QString, Glyphs> tables_;

private slots:
    void initTestCase() {
        // Runs once before the test functions; the expected pixels come from the script's own
        // tables.
        QFile script(TALLIX_TOOLS_DIR "/make_fonts.py");
        QVERIFY(script.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(script.readAll());
        tables_["P08"] = Parse_Table(text, "P08_TABLE", 9);
        // The bold table is derived, not parsed: P08 smeared one column right, then the
        // P08_BOLD_TABLE overrides laid on top. T11 has no bold table.
        tables_["P08 bold"] = Emboldened(tables_["P08"], Parse_Table(text, "P08_BOLD_TABLE", 9));
        tables_["T11"] = Parse_Table(text, "T11_TABLE", 12);
        // A table that failed to parse would leave the pixel test comparing nothing, so a minimum
        // size is required.
        QVERIFY(tables_["P08"].size() > 100);
        QVERIFY(tables_["T11"].size() > 100);
        // The fonts must be registered with the application before QFont can match their family
        // names; addApplicationFont returns -1 on failure.
        for (const char* file : {"P08.FON", "T11.FON"})
            QVERIFY2(QFontDatabase::addApplicationFont(TALLIX_RESOURCES_DIR "/fonts/" + QString(file)) >= 0, file);
    }

    void glyphs_are_pixel_exact_data() {
        QTest::addColumn<Face_Case>("face");
        // Both T11 rows share one table and the same `above`, differing only in pixel size and
        // expected ascent, so the glyphs must land on the same rows relative to the baseline at 15
        // and 16 px.
        QTest::newRow("P08 11 px") << Face_Case{"P08", false, 11, 7, 9, 0};
        QTest::newRow("P08 bold 11 px") << Face_Case{"P08", true, 11, 7, 9, 0};
        QTest::newRow("T11 16 px") << Face_Case{"T11", false, 16, 9, 12, 8};
        QTest::newRow("T11 15 px (bitmap strike)") << Face_Case{"T11", false, 15, 9, 11, 8};
    }

    void glyphs_are_pixel_exact() {
        QFETCH(Face_Case, face);
        QFont font(face.family);
        font.setPixelSize(face.pixel_size);
        font.setBold(face.bold);
        // Without antialiasing every painted pixel is pure white or black, which the grey check
        // below relies on.
        font.setStyleStrategy(QFont::NoAntialias);
        font.setHintingPreference(QFont::PreferFullHinting);
        const QFontInfo info(font);
        // Qt substitutes another font for a family it cannot find, so the matched family and
        // weight are checked before any pixel.
        QCOMPARE(info.family(), face.family);
        QCOMPARE(info.bold(), face.bold);
        const QFontMetrics metrics(font);
        QCOMPARE(metrics.ascent(), face.ascent);
        QCOMPARE(metrics.height(), face.pixel_size);

        // Only P08 has a bold row in the data, so the bold table name is fixed.
        const Glyphs& glyphs = tables_[face.bold ? "P08 bold" : face.family];
        // A four-pixel margin on the left and above the ascent keeps the glyph inside the image,
        // which is eight pixels taller than the font so there is a margin below too.
        const int left = 4, baseline = face.ascent + 4;
        for (auto it = glyphs.begin(); it != glyphs.end(); ++it) {
            const QString text = QString::fromUcs4(&it.key(), 1);
            const QStringList& rows = it.value();
            // A proportional advance is the table width plus one pixel: a glyph five cells wide
            // advances 6.
            const int advance = face.fixed_advance ? face.fixed_advance : int(rows[0].size()) + 1;
            QCOMPARE(metrics.horizontalAdvance(text), advance);

            QImage image(32, face.pixel_size + 8, QImage::Format_RGB32);
            image.fill(Qt::black);
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(left, baseline, text);
            painter.end();

            QSet<QPoint> drawn, expected;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    // Any grey pixel means smoothing or scaling, and the glyph fails at once.
                    QVERIFY2(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255), qPrintable("grey pixel in " + text));
                    if (p != qRgb(0, 0, 0)) drawn.insert({x, y});
                }
            for (int r = 0; r < rows.size(); ++r)
                for (int c = 0; c < rows[r].size(); ++c)
                    if (rows[r][c] == '#') expected.insert({left + c, baseline - face.above + r});
            // Comparing whole sets catches missing, extra and shifted pixels alike.
            QVERIFY2(drawn == expected, qPrintable(QString("glyph %1 (U+%2) differs from its table")
                                                       .arg(text).arg(uint(it.key()), 4, 16, QChar('0'))));
        }
    }

    void advances_add_up_along_a_line() {
        // Positions never drift: a long string is as wide as its glyphs' advances together.
        for (int px : {15, 16}) {
            QFont font("T11");
            font.setPixelSize(px);
            font.setStyleStrategy(QFont::NoAntialias);
            font.setHintingPreference(QFont::PreferFullHinting);
            // Every character of the line lies in the Basic Multilingual Plane, so size() counts
            // characters and the expected width is 8 pixels for each.
            const QString line = "A =-1.23456789012345678E-123 12\u00B030'15\" 2\u00B7sin 30\u00B0\u00D7\u03C0/\u212F";
            QCOMPARE(QFontMetrics(font).horizontalAdvance(line), 8 * int(line.size()));
        }
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(Font_Pixels_Test)
#include "font_pixels_test.moc"
