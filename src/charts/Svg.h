#pragma once
// A small writer of self-contained SVG: elements with attributes, text
// escaped for XML, a <title> and <desc> for screen readers, and a viewBox so
// that the picture scales to any width. No scripts, links or fonts.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Outside text as XML character data or an attribute value: control
// characters and bytes that are not UTF-8 as core/Printable shows them,
// then & < > " ' as entities.
std::string XmlEscaped(std::string_view text);

// A coordinate with at most one decimal: "12", "12.5", "-3".
std::string SvgNumber(double value);

using SvgAttributes = std::initializer_list<std::pair<std::string_view, std::string>>;

class SvgWriter {
 public:
  SvgWriter(double width, double height, std::string_view title, std::string_view description);

  // <name attributes/> or, with text, <name attributes>text</name>.
  void Element(std::string_view name, SvgAttributes attributes, std::string_view text = {});
  // <name attributes> ... until the matching Close.
  void Open(std::string_view name, SvgAttributes attributes);
  void Close();
  // A rectangle with a tooltip, the chart's value in words.
  void Rect(double x, double y, double width, double height, std::string_view tooltip = {});

  // The document, every element closed.
  std::string Finish();

 private:
  void Start(std::string_view name, SvgAttributes attributes);

  std::string text_;
  std::vector<std::string> open_;
};
