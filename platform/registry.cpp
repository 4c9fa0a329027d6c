/*
 * Keeps an in-memory registry for the process: four root trees of keys and values, matched by
 * lower-cased names and guarded by one mutex. Opening or creating walks a backslash-separated path
 * from a root or an open key and hands out the reached node's address as the handle. Each open
 * adds one multiset entry and each close removes one. Value calls accept a root constant or a
 * currently open handle.
 */
#include "platform/registry.h"

#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

struct Value {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

struct Node {
  std::map<std::string, std::unique_ptr<Node>> keys;  // by lower-case name
  std::map<std::string, Value> values;                // by lower-case name
};

struct Registry {
  std::mutex m;
  Node roots[4];
  std::multiset<Node*> handles;  // open keys are the nodes themselves, once per open
};

// Allocated once and never freed, so the registry is not destroyed at exit.
Registry& R() {
  static Registry* r = new Registry;
  return *r;
}

std::string Lower(const char* s) {
  std::string out = s ? s : "";
  for (char& c : out) c = (char)std::tolower((unsigned char)c);
  return out;
}

// The node of an open key or a root; null for anything else.
Node* NodeOf(HKEY key) {
  const ULONG_PTR v = (ULONG_PTR)key;
  // Root constants 0x80000000 through 0x80000003 index roots[0] to roots[3]; any other value
  // counts only while it is an open handle.
  if (v >= 0x80000000u && v <= 0x80000003u) return &R().roots[v - 0x80000000u];
  Node* n = (Node*)key;
  return R().handles.count(n) ? n : nullptr;
}

// Walks (and with create, makes) the path; null when a key is missing or a name is empty.
Node* Walk(Node* node, const char* path, bool create, bool* created) {
  std::string p = path ? path : "";
  size_t pos = 0;
  while (node && pos < p.size()) {
    size_t end = p.find('\\', pos);
    if (end == std::string::npos) end = p.size();
    const std::string name = Lower(p.substr(pos, end - pos).c_str());
    pos = end + 1;
    // A leading or doubled backslash yields an empty name and fails; a trailing one is ignored
    // because pos then reaches the end, and a null or empty path returns the start node.
    if (name.empty()) return nullptr;
    auto it = node->keys.find(name);
    if (it == node->keys.end()) {
      if (!create) return nullptr;
      it = node->keys.emplace(name, std::make_unique<Node>()).first;
      // Set when any key along the path is new, which becomes REG_CREATED_NEW_KEY.
      if (created) *created = true;
    }
    node = it->second.get();
  }
  return node;
}

LSTATUS Open(HKEY key, LPCSTR subKey, bool create, PHKEY result, DWORD* disposition) {
  if (!result) return ERROR_INVALID_HANDLE;
  *result = nullptr;
  std::lock_guard<std::mutex> lock(R().m);
  Node* base = NodeOf(key);
  if (!base) return ERROR_INVALID_HANDLE;
  bool created = false;
  Node* n = Walk(base, subKey, create, &created);
  if (!n) return ERROR_FILE_NOT_FOUND;
  // A key opened twice holds two entries and needs two closes before its handle stops resolving.
  R().handles.insert(n);
  *result = (HKEY)n;
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

}  // namespace

LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM, void*, PHKEY result,
                        DWORD* disposition) {
  return Open(key, subKey, true, result, disposition);
}

LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM, PHKEY result) {
  return Open(key, subKey, false, result, nullptr);
}

// Keys are never deleted, so an open key's node stays valid; closing only ends the handle.
LSTATUS RegCloseKey(HKEY key) {
  std::lock_guard<std::mutex> lock(R().m);
  auto it = R().handles.find((Node*)key);
  if (it == R().handles.end()) return ERROR_INVALID_HANDLE;
  R().handles.erase(it);
  return ERROR_SUCCESS;
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  std::lock_guard<std::mutex> lock(R().m);
  Node* n = NodeOf(key);
  if (!n) return ERROR_INVALID_HANDLE;
  if (!data && size) return ERROR_INVALID_HANDLE;
  // operator[] creates the value on its first set; a null name becomes the empty name.
  Value& v = n->values[Lower(name)];
  v.type = type;
  v.data.assign(data, data + size);
  return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
  std::lock_guard<std::mutex> lock(R().m);
  Node* n = NodeOf(key);
  if (!n) return ERROR_INVALID_HANDLE;
  auto it = n->values.find(Lower(name));
  if (it == n->values.end()) return ERROR_FILE_NOT_FOUND;
  const Value& v = it->second;
  if (type) *type = v.type;
  if (data) {
    // When data is given but too small, *size reports the needed length, e.g. 3 for a 3-byte value
    // with *size 2; with data null only type and size are returned.
    if (!size || *size < v.data.size()) {
      if (size) *size = (DWORD)v.data.size();
      return ERROR_MORE_DATA;
    }
    if (!v.data.empty()) std::memcpy(data, v.data.data(), v.data.size());
  }
  if (size) *size = (DWORD)v.data.size();
  return ERROR_SUCCESS;
}

namespace testing_hooks {

// Empties all four roots and forgets every open handle.
void ResetRegistry() {
  std::lock_guard<std::mutex> lock(R().m);
  for (Node& root : R().roots) {
    root.keys.clear();
    root.values.clear();
  }
  R().handles.clear();
}

}  // namespace testing_hooks
