/*
 * Edits LAYER and LTYPE table entries and the colour, line-type, layer and line-weight groups of
 * selected entities, working on line numbers from the drawing's index. Every edit runs inside an
 * undo group. When something was written, the drawing is re-read through processdxf so the index
 * matches the text again. Drawings for which isOld is true get entries without subclass markers or
 * line-weight groups.
 */
#include "dxf/DxfTables.h"

#include "dxf/DxfDrawing.h"
#include "dxf/DxfNumbers.h"
#include "dxf/DxfScene.h"
#include "dxf/DxfWalk.h"

#include <cmath>

namespace {

void replaceValue(DxfDrawing& d, int line, const QByteArray& value, bool& wrote)
{
    // Line numbers of 0 or below, or past the text, are skipped and do not set wrote.
    if (line <= 0 || line >= d.text().size())
        return;
    d.replaceLine(line, value);
    wrote = true;
}

QByteArray encoded(const DxfDrawing& d, const QString& s) { return d.codec().encode(s); }

} // namespace

bool dxfApplyLayerRows(DxfDrawing& d, const std::vector<DxfLayerRow>& rows)
{
    d.beginUndoGroup();
    bool wrote = false;
    // A copy of the layer list, taken before any line is replaced, supplies every line number used
    // below. Rows beyond the layer count are ignored, and layers without a row keep their values.
    const std::vector<TLayer> layers = d.index().layers;
    for (std::size_t i = 0; i < layers.size() && i < rows.size(); ++i) {
        const TLayer& l = layers[i];
        const DxfLayerRow& r = rows[i];
        if (r.colornr != l.colornr && l.colorpresent)
            replaceValue(d, l.colorlinenr, QByteArray::number(r.colornr), wrote);
        if (r.flag != l.flag && l.flagpresent)
            replaceValue(d, l.flaglinenr, QByteArray::number(r.flag), wrote);
        if (r.ltname != l.ltname && l.ltnamepresent)
            replaceValue(d, l.ltnamelinenr, encoded(d, r.ltname), wrote);
        if (r.lineweight != l.lineweight && l.linweightpresent)
            replaceValue(d, l.lineweightlinenr, QByteArray::number(r.lineweight), wrote);
    }
    d.endUndoGroup();
    if (wrote)
        d.processdxf();
    d.SetChanged();
    return wrote;
}

DxfStatus dxfCheckNewLayerName(const DxfDrawing& d, const QString& name)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return DxfStatus::failure(dxftexts::kNoLayerName);
    for (const TLayer& l : d.index().layers) {
        if (l.name.trimmed().compare(n, Qt::CaseInsensitive) == 0)
            return DxfStatus::failure(dxftexts::kLayerExists);
    }
    return DxfStatus::success();
}

DxfStatus dxfAddNewLayer(DxfDrawing& d, const QString& name, const QString& ltname, int lineweight, int colornr)
{
    const DxfStatus check = dxfCheckNewLayerName(d, name);
    if (!check.ok)
        return check;
    const DxfIndex& ix = d.index();
    // With no insert position the call succeeds without adding anything.
    if (ix.layerinsertlinenr < 0)
        return DxfStatus::success();
    const bool fresh = !d.isOld();
    // Each entry gets a newly allocated handle. Subclass markers and the 370/390 groups are added
    // only when the drawing is not old.
    QList<QByteArray> lines{"  0", "LAYER", "  5", dxfHandle(d.allocateHandle())};
    if (fresh)
        lines << "100" << "AcDbSymbolTableRecord" << "100" << "AcDbLayerTableRecord";
    lines << "  2" << encoded(d, name) << " 70" << "0" << " 62" << QByteArray::number(colornr) << "  6"
          << encoded(d, ltname);
    if (fresh)
        lines << " 370" << QByteArray::number(lineweight) << " 390" << encoded(d, ix.plotstylereaded);
    return d.InsertCode(lines, ix.layerinsertlinenr, true);
}

std::vector<double> dxfParseLinePattern(const QStringList& lines)
{
    std::vector<double> out;
    for (QString line : lines) {
        // A decimal comma becomes a point, so "0,5" reads as 0.5. Non-numbers, infinity and NaN
        // are dropped.
        line = line.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double v = line.toDouble(&ok);
        if (ok && std::isfinite(v))
            out.push_back(v);
    }
    return out;
}

DxfStatus dxfAddLineType(DxfDrawing& d, const QString& name, const QString& description, const QStringList& patternLines)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return DxfStatus::failure(dxftexts::kNoLineTypeName);
    const std::vector<double> parts = dxfParseLinePattern(patternLines);
    if (parts.empty())
        return DxfStatus::failure(dxftexts::kNoPattern);
    for (const TLineType& t : d.index().linetype) {
        if (t.name.trimmed().compare(n, Qt::CaseInsensitive) == 0)
            return DxfStatus::failure(dxftexts::kLineTypeExists);
    }
    const DxfIndex& ix = d.index();
    if (ix.ltypeinsetlinenr < 0)
        return DxfStatus::success();
    // Group 40 holds the summed absolute lengths. For example, 0.5 and −0.25 give 0.75.
    double total = 0;
    for (double p : parts)
        total += std::abs(p);
    QList<QByteArray> lines{"  0", "LTYPE", "  5", dxfHandle(d.allocateHandle())};
    if (!d.isOld())
        lines << "100" << "AcDbSymbolTableRecord" << "100" << "AcDbLinetypeTableRecord";
    lines << "  2" << encoded(d, n) << " 70" << "0" << "  3" << encoded(d, description.trimmed()) << " 72" << "65"
          << " 73" << QByteArray::number(qsizetype(parts.size())) << " 40" << dxfReal(total);
    // Each pattern element is written as a 49 group followed by a 74 group of 0.
    for (double p : parts)
        lines << "  49" << dxfReal(p) << "  74" << "0";
    return d.InsertCode(lines, ix.ltypeinsetlinenr, true);
}

const std::vector<int>& dxfLineWeights()
{
    // Built once and returned by reference for the whole run.
    static const std::vector<int> kWeights{0,  5,  9,  13, 15, 20,  25,  30,  35,  40,  50, 60,
                                           70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    return kWeights;
}

DxfStatus dxfSetProperty(DxfDrawing& d, DxfProperty property, const QString& value)
{
    if (property == DxfProperty::LineWeight && d.isOld())
        return DxfStatus::failure(dxftexts::kNoLineWeights);
    const DxfIndex& ix = d.index();
    const DxfTabContent content = dxfTabContent(ix, d.tab);
    std::vector<int> chosen;
    {
        const DxfScene scene(d);
        for (int i = 0; i < ix.anzpoly(); ++i) {
            const DxfShape& s = scene.shapes()[std::size_t(i)];
            if (!ix.polys[std::size_t(i)].selected)
                continue;
            const bool inTab = dxfInTab(s, content) || (content.layoutBlock >= 0 && s.block == content.layoutBlock);
            // Bit 4 of the layer flag marks a locked layer; entities without a layer are never
            // treated as locked.
            const bool locked = s.layer >= 0 && (ix.layers[std::size_t(s.layer)].flag & 4);
            if (inTab && !locked)
                chosen.push_back(i);
        }
    }
    const QByteArray bytes = encoded(d, value);
    d.beginUndoGroup();
    bool wrote = false;
    tpoly p;
    // Entities are edited from last to first, so inserting lines into a later entity never moves
    // the line numbers of earlier ones.
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
        d.poly(*it, p);
        int line = 0;
        const char* code = nullptr;
        switch (property) {
        case DxfProperty::Colour: line = p.colorispresent ? p.colorlinenr : 0; code = " 62"; break;
        case DxfProperty::LineType: line = p.ltnamepresent ? p.ltnamelinenr : 0; code = " 6"; break;
        case DxfProperty::Layer: line = p.layerpresent ? p.layerlinenr : 0; code = "  8"; break;
        case DxfProperty::LineWeight: line = p.linweightpresent ? p.lineweightlinenr : 0; code = "370"; break;
        }
        if (line > 0)
            d.replaceLine(line, bytes);
        else
            d.insertLines(p.linefrom + 2, {QByteArray(code), bytes});
        wrote = true;
    }
    d.endUndoGroup();
    if (wrote) {
        d.processdxf();
        d.SetChanged();
    }
    // Success is returned even when no entity was chosen.
    return DxfStatus::success();
}
