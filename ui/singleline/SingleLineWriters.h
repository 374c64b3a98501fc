#pragma once

#include "singleline/SingleLineFiles.h"
#include "ui/writers/TextWriters.h"

class SingleLinePage;

// The file output of the single-line page: "Als DXF speichern...", "Als
// DXF mit Splines speichern...", "G-Code und Backplot..." and "Als ESSI Code
// speichern...". Connects and enables the page's buttons; the work runs on a
// copy of the font taken at the click.
class SingleLineWriters : public TextWriters {
    Q_OBJECT
public:
    SingleLineWriters(AppContext& context, SingleLinePage& page, const WriterLinks& links);
    ~SingleLineWriters() override;

    void SaveAsDXFtheMLFClick();
    void SaveAsSplineDXFClick();
    void SaveMidLineAsGCodeClick();
    void ESSICodeMidLineBtnClick();

protected:
    ProgramJob programJob() override;

private:
    singleline::SingleLineText currentText(double outdivisor) const;
    std::shared_ptr<const singleline::FontStore> fontCopy() const;

    SingleLinePage& page_;
};
