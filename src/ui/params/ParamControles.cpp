// Small pieces of the parameter windows (see ParamControles.h).
#include "ui/params/ParamControles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "common/Texto.h"
#include "common/VbFormat.h"
#include "ui/CtlProps.h"

namespace qsr::uiparam {

// A length of 0 or below leaves the box's default maximum length.
QLineEdit* Caja(QWidget* parent, const char* nombre, int32_t largo) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nombre));
    if (largo > 0) e->setMaxLength(largo);
    return e;
}

QComboBox* Lista(QWidget* parent, const char* nombre, bool editable) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setEditable(editable);
    // An editable list never adds the typed text as a new item.
    if (editable) c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QCheckBox* Marca(QWidget* parent, const char* nombre, const char* caption) {
    auto* c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

QLabel* Etiqueta(QWidget* parent, const char* texto, const char* nombre) {
    auto* l = new QLabel(QString::fromUtf8(texto), parent);
    // A null name leaves the label without an object name.
    if (nombre) l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

std::string Texto(const QLineEdit* e) { return TrimBlanks(Utf8(e->text())); }

std::string NumeroTexto(double v) {
    // The decimal comma stays as the format gives it. The format can end a whole number with a
    // bare comma, which is dropped: 120 gives "120" and 12.5 gives "12,5".
    std::string s = Format(v, "0.####");
    if (!s.empty() && s.back() == ',') s.pop_back();
    return s;
}

void PonTexto(QLineEdit* e, const std::string& s) { e->setText(QStr(s)); }

}  // namespace qsr::uiparam
