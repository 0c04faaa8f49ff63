#include "charts/Svg.h"

#include <cmath>
#include <cstdio>

#include "core/Printable.h"

std::string XmlEscaped(std::string_view text) {
  std::string escaped;
  for (char ch : Printable(text)) {
    switch (ch) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default: escaped += ch;
    }
  }
  return escaped;
}

std::string SvgNumber(double value) {
  const double tenths = std::round(value * 10);
  char text[32];
  if (std::fmod(tenths, 10) == 0) {
    std::snprintf(text, sizeof text, "%.0f", tenths / 10 + 0.0);
  } else {
    std::snprintf(text, sizeof text, "%.1f", tenths / 10);
  }
  return text;
}

SvgWriter::SvgWriter(double width, double height, std::string_view title, std::string_view description) {
  const std::string w = SvgNumber(width), h = SvgNumber(height);
  text_ = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + w + " " + h + "\" width=\"" + w +
          "\" height=\"" + h + "\" role=\"img\" font-family=\"sans-serif\">\n";
  open_.emplace_back("svg");
  Element("title", {}, title);
  Element("desc", {}, description);
}

void SvgWriter::Start(std::string_view name, SvgAttributes attributes) {
  text_.append("<").append(name);
  for (const auto& [key, value] : attributes) text_.append(" ").append(key).append("=\"") += XmlEscaped(value) + "\"";
}

void SvgWriter::Element(std::string_view name, SvgAttributes attributes, std::string_view text) {
  Start(name, attributes);
  if (text.empty()) {
    text_ += "/>\n";
  } else {
    text_.append(">").append(XmlEscaped(text)).append("</").append(name) += ">\n";
  }
}

void SvgWriter::Open(std::string_view name, SvgAttributes attributes) {
  Start(name, attributes);
  text_ += ">\n";
  open_.emplace_back(name);
}

void SvgWriter::Close() {
  text_.append("</").append(open_.back()) += ">\n";
  open_.pop_back();
}

void SvgWriter::Rect(double x, double y, double width, double height, std::string_view tooltip) {
  const SvgAttributes box = {
      {"x", SvgNumber(x)}, {"y", SvgNumber(y)}, {"width", SvgNumber(width)}, {"height", SvgNumber(height)}};
  if (tooltip.empty()) {
    Element("rect", box);
    return;
  }
  Open("rect", box);
  Element("title", {}, tooltip);
  Close();
}

std::string SvgWriter::Finish() {
  while (!open_.empty()) Close();
  return std::move(text_);
}
