// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "theme/color_rules.h"

#include <QTest>

#include <cmath>

using ColorRules::Brightness;

class ColorRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void luminanceOnTheThresholdCountsAsDark();
    void contrastRatioFollowsWcag_data();
    void contrastRatioFollowsWcag();
    void compositeBlendsSourceOver();
};

void ColorRulesTest::luminanceOnTheThresholdCountsAsDark()
{
    // (L + 0.05)^2 = 0.15 has no rational solution, and no double L lands on
    // 0.15 exactly either (the term jumps from just below to just above it),
    // so the equality case is checked on the term itself.
    QCOMPARE(ColorRules::brightnessForTerm(0.15), Brightness::dark);
    QCOMPARE(ColorRules::brightnessForTerm(std::nextafter(0.15, 1.0)), Brightness::light);
    QCOMPARE(ColorRules::brightnessForTerm(std::nextafter(0.15, 0.0)), Brightness::dark);

    // The luminances straddling the boundary, one unit in the last place apart.
    double below = std::sqrt(0.15) - 0.05;
    while (ColorRules::contrastTerm(below) > 0.15)
        below = std::nextafter(below, 0.0);
    while (ColorRules::contrastTerm(std::nextafter(below, 1.0)) <= 0.15)
        below = std::nextafter(below, 1.0);
    const double above = std::nextafter(below, 1.0);
    QVERIFY(ColorRules::contrastTerm(below) <= 0.15 && ColorRules::contrastTerm(above) > 0.15);
    QCOMPARE(ColorRules::brightnessForLuminance(below), Brightness::dark);
    QCOMPARE(ColorRules::brightnessForLuminance(above), Brightness::light);

    // The sRGB greys next to it: 0x9D has L = 0.33716 ((L + 0.05)^2 = 0.14990),
    // 0x9E has L = 0.34191 (0.15360); the boundary lies at L = 0.33730.
    QCOMPARE(ColorRules::estimateBrightness(QColor(0x9D, 0x9D, 0x9D)), Brightness::dark);
    QCOMPARE(ColorRules::estimateBrightness(QColor(0x9E, 0x9E, 0x9E)), Brightness::light);
    // The alpha channel plays no part.
    QCOMPARE(ColorRules::estimateBrightness(QColor(0x9E, 0x9E, 0x9E, 0x10)), Brightness::light);
    // Channels are linearised the WCAG 2.0 way.
    QVERIFY(std::abs(ColorRules::relativeLuminance(QColor(0x9D, 0x9D, 0x9D))
                     - std::pow((0x9D / 255.0 + 0.055) / 1.055, 2.4))
            < 1e-12);
    QVERIFY(std::abs(ColorRules::relativeLuminance(QColor(0, 0, 10)) - 0.0722 * (10 / 255.0) / 12.92) < 1e-12);
}

void ColorRulesTest::contrastRatioFollowsWcag_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("the same colour") << QColor(0x3C, 0xBE, 0xBE) << QColor(0x3C, 0xBE, 0xBE) << 1.0;
    // #767676 on white is the lightest grey that passes 4.5:1 (4.54).
    QTest::newRow("grey 76 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.5422;
    QTest::newRow("order plays no part") << QColor(Qt::white) << QColor(0x76, 0x76, 0x76) << 4.5422;
}

void ColorRulesTest::contrastRatioFollowsWcag()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY2(std::abs(ColorRules::contrastRatio(a, b) - ratio) < 5e-4,
             qPrintable(QString::number(ColorRules::contrastRatio(a, b), 'f', 5)));
}

void ColorRulesTest::compositeBlendsSourceOver()
{
    // a = 31/255: white over #FF4D54 gives (255, 99, 105).
    QCOMPARE(ColorRules::composite(QColor::fromRgba(0x1FFFFFFF), QColor::fromRgba(0xFFFF4D54)),
             QColor::fromRgba(0xFFFF6369));
    // Over a transparent base the overlay stays as it is.
    QCOMPARE(ColorRules::composite(QColor::fromRgba(0x80102030), QColor::fromRgba(0x00000000)),
             QColor::fromRgba(0x80081018));
}

QTEST_GUILESS_MAIN(ColorRulesTest)
#include "tst_color_rules.moc"
