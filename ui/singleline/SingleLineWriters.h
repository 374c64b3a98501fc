#pragma once

#include "singleline/SingleLineFiles.h"
#include "ui/writers/TextWriters.h"

class SingleLineTextPage;

// The file output of a single-line text page (the single-line page, the
// vector font page): "Als DXF speichern...", "Als DXF mit Splines
// speichern...", "G-Code und Backplot..." and "Als ESSI Code speichern...".
// Connects the page's buttons and enables them while the page has a font;
// the work runs on a copy of the font taken at the click.
class SingleLineWriters : public TextWriters {
    Q_OBJECT
public:
    SingleLineWriters(AppContext& context, SingleLineTextPage& page, const WriterLinks& links);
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

    void enableButtons(bool available);

    SingleLineTextPage& page_;
};
