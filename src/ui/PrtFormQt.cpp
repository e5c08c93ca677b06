// Reading a Qt window's controls for the form printers.
#include "ui/PrtFormQt.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include "ui/CtlProps.h"
#include "ui/PrtPrinter.h"
#include "grid/UiColors.h"

namespace qsr {

namespace {

// True only for a QFrame drawn as a horizontal or vertical rule; Describe prints such a frame as a
// line, and IsContainer never walks into it.
bool IsLine(const QWidget* w) {
    const auto* f = qobject_cast<const QFrame*>(w);
    return f && (f->frameShape() == QFrame::HLine || f->frameShape() == QFrame::VLine);
}

// Widgets whose children are other controls; the inner parts of a control
// (a combo box's edit line, a grid's scroll bars) are not controls.
bool IsContainer(const QWidget* w) {
    // Views built on a scroll area (text edits, list views) hold only their own inner parts, so
    // they are leaves; a plain QScrollArea still has its children walked as controls.
    if (w->inherits("QAbstractScrollArea") && !w->inherits("QScrollArea")) return false;
    for (const char* leaf : {"QLabel", "QAbstractButton", "QLineEdit", "QComboBox", "QAbstractSpinBox",
                             "QAbstractSlider", "QTabBar", "QProgressBar", "QMenuBar", "QStatusBar", "QToolBar"})
        if (w->inherits(leaf)) return false;
    // A grid is a leaf even when it is not a scroll area, so its cells and scroll bars never
    // become controls of their own.
    if (dynamic_cast<const GridModel*>(w)) return false;
    return !IsLine(w);
}

// The result stays a double, so a fractional number of twips is not rounded away before layout.
double TwPrtFormQt(int pixels) { return static_cast<double>(pixels) * kTwipsPerPixel; }

// 0 is left, 1 is right and 2 is centred; right is checked first, and justified or unset alignment
// falls back to 0.
int16_t VbAlign(Qt::Alignment a) {
    if (a & Qt::AlignRight) return 1;
    if (a & Qt::AlignHCenter) return 2;
    return 0;
}

// A rich-text label prints as its plain text with the markup removed; with AutoText,
// Qt::mightBeRichText decides whether the text is treated as markup.
std::string LabelText(const QLabel* l) {
    const QString t = l->text();
    if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(t)))
        return Utf8(QTextDocumentFragment::fromHtml(t).toPlainText());
    return Utf8(t);
}

// An empty pixmap gives null. The size set here is the widget's size in twips, not the pixmap's
// own, so the printed picture fills the control's box.
PagePicturePtr PictureOf(const QPixmap& pm, const QWidget* w) {
    if (pm.isNull()) return nullptr;
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    pm.save(&buf, "PNG");
    auto pic = std::make_shared<PagePicture>();
    pic->bytes.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    pic->width = static_cast<int32_t>(TwPrtFormQt(w->width()));
    pic->height = static_cast<int32_t>(TwPrtFormQt(w->height()));
    return pic;
}

PrtFormCtl Describe(QWidget* w, int32_t container) {
    PrtFormCtl c;
    c.kind = VbTypeName(w);
    c.name = Utf8(w->objectName());
    c.tag = Tag(w);
    c.visible = !w->isHidden();
    c.container = container;
    const QRect g = w->geometry();
    c.left = TwPrtFormQt(g.left());
    c.top = TwPrtFormQt(g.top());
    c.width = TwPrtFormQt(g.width());
    c.height = TwPrtFormQt(g.height());
    const QFont f = w->font();
    c.fontName = Utf8(f.family());
    // Fonts sized in pixels are turned into points at 72/96. For example, a 16 px font becomes 12
    // points.
    c.fontSize = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 0.75;
    c.fontBold = f.bold();
    c.fontItalic = f.italic();
    c.foreColor = ForeColor(w);

    // Grids are tested before the QFrame case at the end. A grid keeps the kind "fed3grid" when
    // VbTypeName gave it; any other grid becomes "msflexgrid".
    if (auto* grid = dynamic_cast<GridModel*>(w)) {
        c.kind = c.kind == "fed3grid" ? "fed3grid" : "msflexgrid";
        c.grid = grid;
        c.gridLook.fontName = c.fontName;
        c.gridLook.fontSize = c.fontSize;
    } else if (IsLine(w)) {
        const auto* fr = static_cast<const QFrame*>(w);
        c.kind = "line";
        // A frame with line width 0 still prints a line one unit wide.
        c.borderWidth = std::max(1, fr->lineWidth());
        if (fr->frameShape() == QFrame::HLine) {
            c.x1 = c.left;
            c.x2 = c.left + c.width;
            // The rule runs through the middle of the frame, using integer pixels. For example, a
            // frame 5 px tall adds 2 px to its top, then converts that to twips.
            c.y1 = c.y2 = c.top + TwPrtFormQt(g.height() / 2);
        } else {
            c.y1 = c.top;
            c.y2 = c.top + c.height;
            c.x1 = c.x2 = c.left + TwPrtFormQt(g.width() / 2);
        }
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        // A label that shows a pixmap prints as a picture box, and its text is ignored.
        const QPixmap pm = l->pixmap(Qt::ReturnByValue);
        if (!pm.isNull()) {
            c.kind = "picturebox";
            c.picture = PictureOf(pm, w);
            c.borderStyle = l->frameShape() != QFrame::NoFrame ? 1 : 0;
        } else {
            c.text = LabelText(l);
            c.alignment = VbAlign(l->alignment());
            // Only a label that does not wrap words is marked to size itself to its text.
            c.autoSize = !l->wordWrap();
        }
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        c.text = Utf8(e->text());
        c.alignment = VbAlign(e->alignment());
        c.borderStyle = e->hasFrame() ? 1 : 0;
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        c.text = Utf8(t->toPlainText());
        c.alignment = VbAlign(t->alignment());
        c.multiLine = true;
        c.borderStyle = t->frameShape() != QFrame::NoFrame ? 1 : 0;
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        c.text = Utf8(p->toPlainText());
        c.multiLine = true;
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        c.text = Utf8(cb->currentText());
        // False when the combo has no current item (index -1), even if an editable combo shows
        // typed text.
        c.comboItemSelected = cb->currentIndex() >= 0;
    } else if (auto* ck = qobject_cast<QCheckBox*>(w)) {
        c.text = Utf8(ck->text());
        c.value = ck->checkState() != Qt::Unchecked ? 1 : 0;
        // Alignment is 1 only for a right-to-left check box; this check box branch and the radio
        // button branch below read nothing else for it.
        c.alignment = ck->layoutDirection() == Qt::RightToLeft ? 1 : 0;
    } else if (auto* rb = qobject_cast<QRadioButton*>(w)) {
        c.text = Utf8(rb->text());
        c.value = rb->isChecked() ? 1 : 0;
        c.alignment = rb->layoutDirection() == Qt::RightToLeft ? 1 : 0;
    } else if (auto* gb = qobject_cast<QGroupBox*>(w)) {
        // A flat group box prints without a border; any other group box prints with one.
        c.kind = "frame";
        c.text = Utf8(gb->title());
        c.borderStyle = gb->isFlat() ? 0 : 1;
    } else if (w->inherits("QStackedWidget") || w->inherits("QTabWidget")) {
        c.kind = "widget";
    } else if (auto* fr = qobject_cast<QFrame*>(w)) {
        c.kind = "frame";
        c.borderStyle = fr->frameShape() != QFrame::NoFrame ? 1 : 0;
    }
    return c;
}

void Walk(QWidget* parent, int32_t container, PrtFormDesc& desc) {
    // Activating the layout settles the children's geometry before it is read, including for a
    // window that has not been shown yet.
    if (parent->layout()) parent->layout()->activate();
    // children() lists in creation order. A top-level control gets container -1; every other
    // control gets the index its container holds in desc.controls.
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Non-widget children and separate windows parented to the form are skipped.
        if (!w || w->isWindow()) continue;
        desc.controls.push_back(Describe(w, container));
        // The index is read after the push, so a container always sits before what it holds, and
        // its children point back to it.
        const auto index = static_cast<int32_t>(desc.controls.size() - 1);
        if (IsContainer(w)) Walk(w, index, desc);
    }
}

}  // namespace

// A null form gives an empty description with default values.
PrtFormDesc PrtFormDescOf(QWidget* form) {
    PrtFormDesc desc;
    if (!form) return desc;
    desc.visible = form->isVisible();
    // The width comes from frameGeometry, so it includes the window manager's frame.
    desc.width = TwPrtFormQt(form->frameGeometry().width());
    Walk(form, -1, desc);
    return desc;
}

// The description is rebuilt on each call, so the print shows the controls as they are now.
void PrtFormCtls(QWidget* form, bool endDoc, int32_t topMargin, int32_t leftMargin, PageSurface* target) {
    PageSurface& t = target ? *target : Printer();
    PrtFormCtls(PrtFormDescOf(form), t, endDoc, topMargin, leftMargin);
}

int32_t PrtForm(QWidget* form, int32_t& outX, bool bEndDoc, int32_t yOff, int32_t xOff, PageSurface* prt) {
    PageSurface& p = prt ? *prt : Printer();
    return PrtForm(PrtFormDescOf(form), p, outX, bEndDoc, yOff, xOff);
}

}  // namespace qsr
