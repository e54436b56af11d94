// The desktop icon: the first pixter on a rounded tile, as a scalable SVG and as the PNG sizes
// the hicolor theme asks for. Its body is tinted here; in the game the tint comes at run time.
#include "icon.hpp"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "stage.hpp"
#include "svg.hpp"

namespace assetgen {
namespace fs = std::filesystem;

namespace {
const xmlChar* x(const char* s) {
  return reinterpret_cast<const xmlChar*>(s);
}

struct doc_deleter {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

constexpr double tile = 128;  // the icon's canvas

// Adds an element with attributes (name, value pairs) as the last child of parent.
xmlNodePtr add_child(xmlNodePtr parent, const char* name,
                     std::initializer_list<std::pair<const char*, const char*>> attrs) {
  xmlNodePtr n = xmlNewChild(parent, parent->ns, x(name), nullptr);
  for (const auto& [k, v] : attrs) xmlSetProp(n, x(k), x(v));
  return n;
}

void add_stop(xmlNodePtr gradient, const char* offset, const char* colour) {
  add_child(gradient, "stop", {{"offset", offset}, {"stop-color", colour}});
}
}  // namespace

const std::vector<int>& icon_sizes() {
  static const std::vector<int> sizes{16, 24, 32, 48, 64, 128, 256, 512};
  return sizes;
}

std::string icon_svg(const std::string& pixter_svg, std::string& error) {
  std::unique_ptr<xmlDoc, doc_deleter> doc(
      xmlReadMemory(pixter_svg.data(), static_cast<int>(pixter_svg.size()), "pixter.svg", nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS |
                        XML_PARSE_NODICT));
  xmlNodePtr root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  if (!root || xmlStrcmp(root->name, x("svg")) != 0) {
    error = "the pixter is not an SVG document";
    return {};
  }
  xmlChar* vb = xmlGetProp(root, x("viewBox"));
  double vx = 0, vy = 0, vw = 0, vh = 0;
  const bool has_box = vb && std::sscanf(reinterpret_cast<const char*>(vb), "%lf %lf %lf %lf", &vx,
                                         &vy, &vw, &vh) == 4;
  xmlFree(vb);
  if (!has_box || vw <= 0 || vh <= 0) {
    error = "the pixter has no viewBox";
    return {};
  }

  // Every drawing of the pixter moves into one group, scaled onto the tile.
  xmlNodePtr art = xmlNewNode(root->ns, x("g"));
  xmlNodePtr defs = nullptr;
  bool has_col = false;
  for (xmlNodePtr n = root->children; n;) {
    xmlNodePtr next = n->next;
    if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, x("defs")) == 0) {
      defs = n;
    } else if (n->type == XML_TEXT_NODE) {
      // Only layout between elements; moving it would merge it into its new neighbours.
      xmlUnlinkNode(n);
      xmlFreeNode(n);
    } else {
      xmlUnlinkNode(n);
      xmlAddChild(art, n);
      if (n->type == XML_ELEMENT_NODE) {
        xmlChar* id = xmlGetProp(n, x("id"));
        if (id && xmlStrcmp(id, x("col")) == 0) {
          xmlSetProp(n, x("fill"), x("url(#icon_body)"));
          has_col = true;
        }
        xmlFree(id);
      }
    }
    n = next;
  }
  if (!has_col) {
    error = "the pixter has no col group";
    xmlFreeNode(art);
    return {};
  }
  if (!defs) defs = xmlNewChild(root, root->ns, x("defs"), nullptr);

  xmlNodePtr body = add_child(defs, "radialGradient",
                              {{"id", "icon_body"}, {"cx", "0.4"}, {"cy", "0.35"}, {"r", "0.75"}});
  add_stop(body, "0", "#fff3b0");
  add_stop(body, "0.55", "#ffc93c");
  add_stop(body, "1", "#f08a24");
  xmlNodePtr sky =
      add_child(defs, "linearGradient",
                {{"id", "icon_tile"}, {"x1", "0"}, {"y1", "0"}, {"x2", "0"}, {"y2", "1"}});
  add_stop(sky, "0", "#9ee2ff");
  add_stop(sky, "1", "#4aa8e8");

  add_child(root, "rect",
            {{"x", "4"},
             {"y", "4"},
             {"width", "120"},
             {"height", "120"},
             {"rx", "26"},
             {"fill", "url(#icon_tile)"}});
  // The pixter fills most of the tile, centred on its own canvas.
  const double scale = 112.0 / std::max(vw, vh);
  char transform[160];
  std::snprintf(transform, sizeof transform,
                "translate(%.3f %.3f) scale(%.5f) translate(%.3f %.3f)", tile / 2, tile / 2, scale,
                -(vx + vw / 2), -(vy + vh / 2));
  xmlSetProp(art, x("transform"), x(transform));
  xmlAddChild(root, art);

  char size[32];
  std::snprintf(size, sizeof size, "%g", tile);
  xmlSetProp(root, x("width"), x(size));
  xmlSetProp(root, x("height"), x(size));
  std::snprintf(size, sizeof size, "0 0 %g %g", tile, tile);
  xmlSetProp(root, x("viewBox"), x(size));

  xmlChar* out = nullptr;
  int len = 0;
  xmlDocDumpFormatMemoryEnc(doc.get(), &out, &len, "UTF-8", 1);
  std::string text(reinterpret_cast<const char*>(out), static_cast<std::size_t>(len));
  xmlFree(out);
  return text;
}

bool build_icon(const build_context& ctx) {
  const fs::path source = ctx.src / "art" / "pixters" / "cvetik_0.svg";
  bool ok = false;
  const std::string art = read_whole(source, &ok);
  if (!ok) {
    std::fprintf(stderr, "assetgen: icon: cannot read %s\n", source.c_str());
    return false;
  }
  std::string error;
  const std::string svg = icon_svg(art, error);
  if (svg.empty()) {
    std::fprintf(stderr, "assetgen: icon: %s: %s\n", source.c_str(), error.c_str());
    return false;
  }
  const fs::path dir = ctx.out / "icons";
  // The PNGs are redrawn only when the SVG changes (or one of them is missing).
  bool present = read_whole(dir / "pixters.svg") == svg;
  for (int s : icon_sizes()) present = present && fs::exists(dir / icon_png_name(s));
  if (present) return true;
  for (int s : icon_sizes()) {
    rgba_image img = render_svg_text(svg, s / tile);
    if (img.width != s || img.height != s) {
      std::fprintf(stderr, "assetgen: icon: drawing %d px failed\n", s);
      return false;
    }
    if (!write_png(dir / icon_png_name(s), img)) {
      std::fprintf(stderr, "assetgen: icon: cannot write %s\n", (dir / icon_png_name(s)).c_str());
      return false;
    }
  }
  // Last, so an interrupted run redraws the PNGs next time.
  return write_text_file(dir / "pixters.svg", svg);
}

std::string icon_png_name(int size) {
  return "pixters_" + std::to_string(size) + ".png";
}

}  // namespace assetgen
