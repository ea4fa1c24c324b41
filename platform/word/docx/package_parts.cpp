#include "docx/package_parts.h"

#include "docx/ooxml.h"
#include "docx/xml_writer.h"

namespace word::docx {

namespace {

struct Relationship {
  std::string_view id, type, target;
};

template <typename List>
std::string Relationships(const List& rels) {
  XmlWriter w;
  w.Start("Relationships")
      .Attr("xmlns", "http://schemas.openxmlformats.org/package/2006/relationships");
  for (const auto& r : rels)
    w.Start("Relationship").Attr("Id", r.id).Attr("Type", r.type).Attr("Target", r.target).End();
  w.End();
  return w.Finish();
}

}  // namespace

std::string RelatedParts::Relate(std::string_view type, std::string target) {
  std::string id = "rId" + std::to_string(relationships_.size() + 1);
  relationships_.push_back({id, kRelBase + std::string(type), std::move(target)});
  return id;
}

void RelatedParts::SetContentType(std::string part, std::string content_type) {
  overrides_.push_back({std::move(part), std::move(content_type)});
}

void RelatedParts::Add(std::string name, std::string data) {
  parts_.emplace_back(std::move(name), std::move(data));
}

RelatedParts::Media RelatedParts::AddMedia(const std::string& extension, std::string data) {
  const long n = ++media_count_;
  const std::string file = "media/image" + std::to_string(n) + "." + extension;
  std::string id = Relate("image", file);
  Add("word/" + file, std::move(data));
  media_types_.push_back(extension);
  return {std::move(id), n};
}

std::string RelatedParts::ContentTypesPart() const {
  XmlWriter w;
  w.Start("Types").Attr("xmlns", "http://schemas.openxmlformats.org/package/2006/content-types");
  auto def = [&](const char* ext, const char* type) {
    w.Start("Default").Attr("Extension", ext).Attr("ContentType", type).End();
  };
  def("rels", "application/vnd.openxmlformats-package.relationships+xml");
  def("xml", "application/xml");
  struct MediaType {
    const char* ext;
    const char* type;
  };
  static constexpr MediaType kMedia[] = {
      {"png", "image/png"}, {"jpeg", "image/jpeg"}, {"gif", "image/gif"}, {"bmp", "image/bmp"}};
  for (const MediaType& m : kMedia)
    for (const std::string& used : media_types_)
      if (used == m.ext) {
        def(m.ext, m.type);
        break;
      }
  auto over = [&](const std::string& part, const std::string& type) {
    w.Start("Override").Attr("PartName", part).Attr("ContentType", type).End();
  };
  over("/word/document.xml", std::string(kPartBase) + "document.main+xml");
  over("/word/styles.xml", std::string(kPartBase) + "styles+xml");
  over("/word/settings.xml", std::string(kPartBase) + "settings+xml");
  over("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
  for (const Override& o : overrides_) over(o.part, o.content_type);
  w.End();
  return w.Finish();
}

std::string RelatedParts::RelationshipsPart() const { return Relationships(relationships_); }

std::string PackageRelationshipsPart() {
  const std::string document = std::string(kRelBase) + "officeDocument";
  const std::string core =
      "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
  const Relationship rels[] = {
      {"rId1", document, "word/document.xml"},
      {"rId2", core, "docProps/core.xml"},
  };
  return Relationships(rels);
}

std::string CorePropertiesPart(const std::string& created) {
  XmlWriter w;
  w.Start("cp:coreProperties")
      .Attr("xmlns:cp", "http://schemas.openxmlformats.org/package/2006/metadata/core-properties")
      .Attr("xmlns:dc", "http://purl.org/dc/elements/1.1/")
      .Attr("xmlns:dcterms", "http://purl.org/dc/terms/")
      .Attr("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
  w.Start("dcterms:created").Attr("xsi:type", "dcterms:W3CDTF").Text(created).End();
  w.Start("dcterms:modified").Attr("xsi:type", "dcterms:W3CDTF").Text(created).End();
  w.End();
  return w.Finish();
}

}  // namespace word::docx
