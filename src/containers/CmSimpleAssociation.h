#pragma once

// A key and a value, kept together in a typed container used as a small map
// (look an entry up with findEqual on an association that carries the key).
// Both are value-initialised (zero for numbers and pointers); two associations
// are equal when their keys are equal by K's ==, whatever their values.
template <typename K, typename V>
struct CmSimpleAssociation
{
    K key{};
    V value{};

    bool operator==(const CmSimpleAssociation& other) const { return key == other.key; }
};
