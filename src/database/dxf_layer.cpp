/*
 * Files a layer's entities into lists by class name and keeps the list names in a second vector
 * that runs in step. Filing an entity goes from list_for_class through create_or_find_list_type
 * and find_list to append, and stops at the first step that knows the list. Two shortcuts, the
 * last name looked up and the lists by class-name address, survive appends, but code that removes
 * or shifts lists must call forget_lists_of_classes.
 */
#include "database/dxf_layer.h"

#include "entities/entity.h"
#include "entities/text.h"
#include "platform/errors.h"

#include <algorithm>

std::int32_t layers_in_memory = 0;

namespace {

char lower_ascii(char c)
{
    // Bytes outside A to Z pass unchanged, whatever the locale, so accented and other non-ASCII
    // letters must match exactly.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool list_names_equal(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lower_ascii(x) == lower_ascii(y);
           });
}

std::string lower_case_list_name(std::string_view name)
{
    std::string lowered(name);
    for (char& c : lowered)
        c = lower_ascii(c);
    return lowered;
}

std::string shown_layer_name(const DXF_Layer& layer)
{
    return layer.name_code_page ? name_with_escapes_shown(layer.name, *layer.name_code_page) : layer.name;
}

DXF_Layer::DXF_Layer(std::string layer_name) : name(std::move(layer_name))
{
    ++layers_in_memory;
}

DXF_Layer::~DXF_Layer()
{
    // A vector's own destructor promises no order for its elements, so the lists are popped one by
    // one.
    while (!entity_lists_.empty())
        entity_lists_.pop_back();
    --layers_in_memory;
}

int DXF_Layer::find_list(std::string_view list_name) const
{
    // Only an exact spelling hits this shortcut; another letter case scans on and reaches the same
    // index. A miss is not remembered, so a list appended later is still found.
    if (last_index_ >= 0 && list_name == last_name_)
        return last_index_;
    for (std::size_t i = 0; i < entity_names_.size(); ++i) {
        if (list_names_equal(entity_names_[i], list_name)) {
            last_name_.assign(list_name);
            last_index_ = static_cast<int>(i);
            return last_index_;
        }
    }
    return -1;
}

void DXF_Layer::append(std::unique_ptr<Entity_List> list)
{
    list->parent_layer = this;
    entity_lists_.push_back(std::move(list));
    const std::size_t list_index = entity_lists_.size() - 1;
    entity_names_.push_back(entity_lists_.back()->name);
    const std::size_t name_index = entity_names_.size() - 1;
    if (list_index != name_index)
        throw Exception("Entity list ID mismatch");
}

Entity_List& DXF_Layer::make_list(std::string_view list_name)
{
    append(std::make_unique<Entity_List>(std::string(list_name)));
    return *entity_lists_.back();
}

Entity_List& DXF_Layer::create_or_find_list_type(std::string_view list_name)
{
    const int index = find_list(list_name);
    if (index >= 0)
        return *entity_lists_[static_cast<std::size_t>(index)];
    return make_list(list_name);
}

Entity_List& DXF_Layer::list_for_class(const char* class_name)
{
    // Addresses are compared, not letters. An equal name at another address only misses here, and
    // the lookup by name below still finds the same list.
    for (std::size_t i = 0; i < class_list_count_; ++i) {
        if (class_lists_[i].class_name == class_name)
            return *class_lists_[i].list;
    }
    Entity_List& list = create_or_find_list_type(class_name);
    if (class_list_count_ < remembered_classes)
        class_lists_[class_list_count_++] = {class_name, &list};
    return list;
}

void DXF_Layer::forget_lists_of_classes()
{
    class_list_count_ = 0;
    last_index_ = -1;
}

bool DXF_Layer::add_entity_to_layer(std::unique_ptr<DXF_Entity> entity, std::uint32_t stage)
{
    // The reference is taken before the move, because the entity is still needed once the list
    // owns it.
    DXF_Entity& filed = *entity;
    Entity_List& list = list_for_class(filed.class_name());
    if (stage > 0)
        list.enter_stage(stage);
    list.add_entity_to_list(std::move(entity));
    filed.resolve_colour(layer_colour);
    return true;
}

void DXF_Layer::add_entity_list(std::unique_ptr<Entity_List>&& list)
{
    if (find_list(list->name) >= 0)
        throw Exception("Attempted to add two lists with same name");
    append(std::move(list));
}

std::vector<std::unique_ptr<Entity_List>> DXF_Layer::delete_list(std::string_view list_name, bool free_lists)
{
    std::vector<std::unique_ptr<Entity_List>> kept;
    // Runs from the back, since taking out list i shifts only those after it, which have been
    // checked already.
    for (std::size_t i = entity_lists_.size(); i-- > 0;) {
        if (entity_lists_[i]->name != list_name)
            continue;
        std::unique_ptr<Entity_List> removed = take_list_at(static_cast<int>(i));
        if (!free_lists)
            kept.push_back(std::move(removed));
    }
    return kept;
}

std::unique_ptr<Entity_List> DXF_Layer::take_list_at(int index)
{
    // The index is not checked; callers must pass one from 0 to num_lists() - 1.
    const auto at = static_cast<std::ptrdiff_t>(index);
    std::unique_ptr<Entity_List> removed = std::move(entity_lists_[static_cast<std::size_t>(index)]);
    entity_lists_.erase(entity_lists_.begin() + at);
    entity_names_.erase(entity_names_.begin() + at);
    forget_lists_of_classes();
    return removed;
}

void DXF_Layer::max_min_extents(Point3D& emax, Point3D& emin) const
{
    for (const auto& list : entity_lists_)
        list->max_min_extents(emax, emin);
}

void DXF_Layer::remove_empty_lists()
{
    // Survivors slide down to slot kept. With 2, 0 and 5 entities, list 0 stays, list 1 is
    // destroyed and list 2 moves to slot 1, which leaves kept at 2.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entity_lists_.size(); ++i) {
        if (entity_lists_[i]->num_entities() == 0) {
            entity_lists_[i].reset();
            continue;
        }
        // A string moved onto itself comes out empty.
        if (kept != i) {
            entity_lists_[kept] = std::move(entity_lists_[i]);
            entity_names_[kept] = std::move(entity_names_[i]);
        }
        ++kept;
    }
    entity_lists_.resize(kept);
    entity_names_.resize(kept);
    forget_lists_of_classes();
}
