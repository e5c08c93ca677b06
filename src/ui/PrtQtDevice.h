// The Qt page device: draws what the page surface lays out onto a QPrinter
// (a real printer, a PDF file or the print preview's pages) with QPainter,
// in the same Liberation fonts the layout measured with.
#pragma once

#include <QPainter>
#include <QPrinter>

#include "print/PageSurface.h"

namespace qsr {

class QtPageDevice : public PageDevice {
public:
    // The printer is not owned and must outlive the device.
    explicit QtPageDevice(QPrinter* printer);
    ~QtPageDevice() override;

    std::string DeviceName() const override;
    PageGeometry Geometry() const override;
    int16_t Orientation() const override;
    int16_t PaperSize() const override;
    void SetOrientation(int16_t orientation) override;
    void SetPaperSize(int16_t paper) override;
    void BeginPage() override;
    void EndPage() override {}
    void EndDoc() override;
    void DrawText(double x, double baseline, const std::string& text, const PageFontFace& face, double points,
                  uint32_t color) override;
    void DrawLine(double x1, double y1, double x2, double y2, double width, uint32_t color) override;
    void FillRect(double x, double y, double w, double h, uint32_t color) override;
    void DrawPicture(const PagePicture& picture, double x, double y, double w, double h) override;

    QPrinter* Printer() const { return printer_; }

private:
    double Px(double twips) const;
    bool LayoutFixed() const;

    QPrinter* printer_;
    QPainter painter_;
    bool started_ = false;
};

// The Qt font family of a page font face (its file is registered once).
QString QtFamilyOf(const PageFontFace& face);

}  // namespace qsr
