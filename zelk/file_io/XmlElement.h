#pragma once
#include <string>
#include <vector>

namespace ZELK::internal {

// One element of an XML data file as the serializer sees it: a name, its text and its child elements.
// Keeps the XML library out of the serializer's header.
struct XmlElement {
    std::string name;
    std::string text;
    std::vector<XmlElement> children;
    int line = 0;  // where it stands in the file that was read; 0 for one being written
    int column = 0;

    const XmlElement* Child(const std::string& childName) const {
        for (const XmlElement& c : children)
            if (c.name == childName) return &c;
        return nullptr;
    }
};

}  // namespace ZELK::internal
