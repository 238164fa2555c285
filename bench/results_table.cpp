// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "results_table.h"

#include "samples.h"

#include <QJsonArray>

#include <cmath>

// Divides Solvane's figure by the baseline. It returns none when there is no baseline, or when the
// baseline is zero or negative, which avoids a division by zero. For example, 12 ms against 4 ms
// gives 3.0, shown as "3.00 ×".
std::optional<double> ResultRow::ratio() const
{
    if (!baseline || *baseline <= 0)
        return std::nullopt;
    return ours / *baseline;
}

// Only the figures and details are filled in here; goal, met and judged stay unset for the caller
// to add afterwards.
ResultRow ResultRow::medians(const QString &id, const QString &measure, const QString &unit, const Samples &ours,
                             const Samples &baseline, const QString &baselineName, const QString &baselineKey)
{
    ResultRow row;
    row.id = id;
    row.measure = measure;
    row.unit = unit;
    row.ours = ours.median();
    // Always set, even for an empty baseline set, whose median is 0. In that case ratio() returns
    // none and the ratio column shows a dash.
    row.baseline = baseline.median();
    row.baselineName = baselineName;
    row.details = {{QStringLiteral("solvane"), ours.summary()}, {baselineKey, baseline.summary()}};
    return row;
}

QString ResultsTable::number(double value)
{
    const double magnitude = std::abs(value);
    // Picks the decimals from the magnitude, using the absolute value so negatives round like
    // positives. For example, -12.34 gives "-12.3", and 0.05 gives "0.050".
    const int decimals = magnitude >= 100 ? 0 : magnitude >= 10 ? 1 : magnitude >= 0.1 ? 2 : 3;
    return QString::number(value, 'f', decimals);
}

QString ResultsTable::withUnit(double value, const QString &unit)
{
    return number(value) + QLatin1Char(' ') + unit;
}

QString ResultsTable::markdown() const
{
    QStringList lines;
    lines << QStringLiteral("| Measure | Solvane | Baseline | Ratio | Goal | Result |")
          << QStringLiteral("|---|---:|---:|---:|---|---|");
    for (const ResultRow &row : m_rows) {
        const std::optional<double> ratio = row.ratio();
        // Rows that are not judged show a dash. Judged rows read like "met (12.4 ms)" or a bold
        // "missed (25.1 ms)".
        QString result = QStringLiteral("–");
        if (row.met)
            result = (*row.met ? QStringLiteral("met") : QStringLiteral("**missed**")) + QStringLiteral(" (")
                + row.judged + QLatin1Char(')');
        // A single multi-argument arg call replaces every placeholder in one pass, so a "%1"
        // inside a measure's wording is not substituted again.
        lines << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |")
                     .arg(row.measure, withUnit(row.ours, row.unit),
                          row.baseline ? withUnit(*row.baseline, row.unit) : QStringLiteral("–"),
                          ratio ? QString::number(*ratio, 'f', 2) + QStringLiteral(" ×") : QStringLiteral("–"),
                          row.goal.isEmpty() ? QStringLiteral("–") : row.goal, result);
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QJsonObject ResultsTable::json(const QJsonObject &meta) const
{
    QJsonArray rows;
    for (const ResultRow &row : m_rows) {
        // Optional fields are inserted only when present, so the JSON leaves out baseline, ratio,
        // goal, met and details instead of writing nulls.
        QJsonObject entry{{QStringLiteral("id"), row.id},
                          {QStringLiteral("measure"), row.measure},
                          {QStringLiteral("unit"), row.unit},
                          {QStringLiteral("solvane"), row.ours}};
        if (row.baseline) {
            entry.insert(QStringLiteral("baseline"), *row.baseline);
            entry.insert(QStringLiteral("baselineName"), row.baselineName);
        }
        if (const std::optional<double> ratio = row.ratio())
            entry.insert(QStringLiteral("ratio"), *ratio);
        if (!row.goal.isEmpty())
            entry.insert(QStringLiteral("goal"), row.goal);
        if (row.met) {
            entry.insert(QStringLiteral("met"), *row.met);
            entry.insert(QStringLiteral("judged"), row.judged);
        }
        if (!row.details.isEmpty())
            entry.insert(QStringLiteral("details"), row.details);
        rows.append(entry);
    }
    // Keeps the rows in the order they were added, beside the caller's meta object unchanged.
    return {{QStringLiteral("meta"), meta}, {QStringLiteral("results"), rows}};
}

QStringList ResultsTable::missedGoals() const
{
    QStringList missed;
    for (const ResultRow &row : m_rows) {
        // Counts only rows that were judged and failed. A row whose met is empty is never a miss.
        if (row.met && !*row.met)
            missed.append(row.measure);
    }
    return missed;
}
