// The package's own parts: the content types of every part, the
// relationships of the package and of the main document, and the core
// properties.
//
// The main document refers to the parts beside it (styles, settings,
// headers, footers, pictures) through relationships. Those are collected
// in a RelatedParts while the document's parts are written, so that a part
// gets its relationship id before the text that uses the id is written;
// the content types and relationships that name them are written last.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace word::docx {

class RelatedParts {
 public:
  // A relationship of the main document, of type `type` (the short name:
  // "styles", "header") to `target` (relative to the main document's
  // folder). Returns its id: "rId1", "rId2", ... in the order of the calls.
  std::string Relate(std::string_view type, std::string target);

  // Gives part `part` ("/word/header1.xml") a content type of its own.
  void SetContentType(std::string part, std::string content_type);

  // Adds a part ("word/header1.xml"); parts are stored in the order added.
  void Add(std::string name, std::string data);

  // A picture stored as the next media part ("word/media/image3.png"),
  // with its relationship from the main document.
  struct Media {
    std::string relationship;  // "rId7"
    long number = 0;           // 1, 2, ...: the picture's place in the package
  };
  Media AddMedia(const std::string& extension, std::string data);

  // "[Content_Types].xml": the defaults for relationships, XML and the
  // kinds of media stored, and the overrides of the main parts and of the
  // parts given a content type of their own.
  std::string ContentTypesPart() const;
  // "word/_rels/document.xml.rels".
  std::string RelationshipsPart() const;

  // Hands over the added parts, in the order added.
  std::vector<std::pair<std::string, std::string>> TakeParts() { return std::move(parts_); }

 private:
  struct Relationship {
    std::string id, type, target;
  };
  struct Override {
    std::string part, content_type;
  };

  std::vector<Relationship> relationships_;
  std::vector<Override> overrides_;
  std::vector<std::pair<std::string, std::string>> parts_;
  std::vector<std::string> media_types_;  // extensions, one per picture
  long media_count_ = 0;
};

// "_rels/.rels": the main document and the core properties.
std::string PackageRelationshipsPart();

// "docProps/core.xml": created and modified at `created` (W3C date and time).
std::string CorePropertiesPart(const std::string& created);

}  // namespace word::docx
