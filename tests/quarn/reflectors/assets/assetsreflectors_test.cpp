/*
 * Checks that asset providers, queries, descriptions and the asset manager can be found, created
 * and used through the type registry. Most tests look a type up by name, wrap a C++ object in a
 * Value, act on it through a property, method or container annotation, and then compare the
 * outcome with the object's own getters. The later tests cover text conversion of an enumeration,
 * comparison and printing of a smart pointer type, and container types registered under alias
 * names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "quarn/assets/assetmanager.h"
#include "quarn/assets/assetquery.h"
#include "quarn/assets/providers/assetprovidercomposite.h"
#include "quarn/assets/providers/directoryprovider.h"
#include "quarn/assets/providers/filesystemprovider.h"
#include "quarn/reflect/constructor.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"
#include "quarn/reflect/valuecomparator.h"
#include "quarn/reflect/valuereader.h"
#include "quarn/reflect/valuewriter.h"

namespace {

using namespace quarn::assets;
using quarn::reflect::Type;
using quarn::reflect::TypeRegistry;
using quarn::reflect::Value;

// A missing name is recorded as a test failure here and null is still returned, so the failure
// message shows which name was wrong.
Type* named(const char* name)
{
    Type* type = TypeRegistry::instance().getTypeByName(name);
    EXPECT_NE(nullptr, type) << name;
    return type;
}

TEST(AssetsReflectors, ProvidersAreFoundAsImplementationsAndMadeByName)
{
    std::vector<Type*> implementations;
    TypeRegistry::instance().getImplementations(implementations, named("quarn::assets::AssetProvider"));
    // Comparing Type pointers is enough, because a lookup by name yields the registry's own Type
    // object. Going through named also means that a misspelt name fails the test, even inside the
    // EXPECT_FALSE below.
    auto has = [&](const char* name) {
        return std::find(implementations.begin(), implementations.end(), named(name)) !=
               implementations.end();
    };
    EXPECT_TRUE(has("quarn::assets::DirectoryProvider"));
    EXPECT_TRUE(has("quarn::assets::providers::FileSystemProvider"));
    EXPECT_TRUE(has("quarn::assets::AssetProviderComposite"));
    // The abstract provider is registered but must not be listed, so code that picks from the
    // implementations is not offered a type it cannot create.
    EXPECT_FALSE(has("quarn::assets::providers::DefaultAssetProvider"));
    EXPECT_TRUE(named("quarn::assets::providers::DefaultAssetProvider")->isAbstract());

    Type* directoryType = named("quarn::assets::DirectoryProvider");
    // The argument is a std::string and not a character pointer, since the constructor is looked
    // up by argument type.
    Value arguments[] = {Value(std::string("textures"))};
    quarn::reflect::Constructor* constructor = directoryType->findConstructor(arguments, 1);
    ASSERT_NE(nullptr, constructor);
    EXPECT_EQ("parameter1", constructor->parameters()[0].name());
    Value made;
    constructor->invoke(made, arguments, 1);
    // Read as the concrete type that was constructed, then converted to the base pointer. The name
    // check that follows shows that the argument reached the provider.
    AssetProviderRefPtr provider = made.getValue<quarn::core::RefPtr<DirectoryProvider>>();
    ASSERT_TRUE(provider);
    EXPECT_EQ("textures", provider->name());
}

TEST(AssetsReflectors, QueriesAndDescriptionsThroughTheirRegisteredNames)
{
    Value query = named("quarn::assets::WildcardNameAssetQuery")->instantiate();
    // Holds a typed reference to the new query, so the raw pointer wrapped below remains valid for
    // the rest of the test.
    quarn::core::RefPtr<WildcardNameAssetQuery> held =
        query.getValue<quarn::core::RefPtr<WildcardNameAssetQuery>>();
    ASSERT_TRUE(held);
    Value object(held.get());
    named("quarn::assets::WildcardNameAssetQuery")
        ->getProperty(object, "mask")
        ->setValue(object, Value(std::string("*.png")));
    EXPECT_EQ("*.png", held->getMask());

    AssetDescription description;
    description.setName("stone.png");
    // Wraps a pointer to the local description, so setting a property changes that object itself.
    // If a copy were changed instead, the getter below would not return 42.
    Value describedValue(&description);
    Type* descriptionType = named("quarn::assets::AssetDescription");
    // The size is supplied as a signed int and compared afterwards with an unsigned value, so the
    // property has to accept the conversion.
    descriptionType->getProperty(describedValue, "filesize")->setValue(describedValue, Value(42));
    EXPECT_EQ(42u, description.getFilesize());

    Value result;
    // The description is passed as a pointer to const, matching a query that only reads it.
    Value matchArguments[] = {Value(static_cast<const AssetDescription*>(&description))};
    // The method is looked up on the base type but invoked on the wildcard query. The result
    // depends on the mask set earlier: "*.png" accepts "stone.png".
    named("quarn::assets::AssetQuery")->getMethod(object, "match")->invoke(result, object, matchArguments, 1);
    EXPECT_TRUE(result.getValue<bool>());
}

TEST(AssetsReflectors, TheManagerIsReachedThroughItsStaticInstance)
{
    Type* managerType = named("quarn::assets::AssetManager");
    // A static method has no object to act on, so an empty Value stands in for the instance, both
    // in the lookup and in the call.
    Value none;
    Value manager;
    managerType->getMethod(none, "instance")->invoke(manager, none, nullptr, 0);
    // Comparing addresses proves that reflection hands out the one shared manager and not a copy.
    EXPECT_EQ(&AssetManager::instanceMutable(), manager.getPointer<AssetManager>());
    Value found;
    Value arguments[] = {Value(std::string("no-such-file.xyz"))};
    managerType->getMethod(manager, "findFile")->invoke(found, manager, arguments, 1);
    EXPECT_EQ("", found.getValue<std::string>());
}

TEST(AssetsReflectors, TagsAndProvidersAreModifiableContainers)
{
    AssetDescription description;
    Value owner(&description);
    quarn::reflect::Property* tags = named("quarn::assets::AssetDescription")->getProperty(owner, "tags");
    ASSERT_NE(nullptr, tags);
    quarn::reflect::ContainerAnnotation* container = tags->getContainerAnnotation();
    ASSERT_NE(nullptr, container);
    EXPECT_FALSE(tags->isReadOnly());
    // The tags form a set: adding rock, rock and grey leaves two elements.
    container->elementAdder()->add(owner, Value(std::string("rock")));
    container->elementAdder()->add(owner, Value(std::string("rock")));
    container->elementAdder()->add(owner, Value(std::string("grey")));
    EXPECT_EQ(2u, container->elementCounter()->count(owner));

    // The walk uses its own clone of the annotation's iterator, because stepping through it
    // changes its position. The unique_ptr frees the clone.
    std::unique_ptr<quarn::reflect::ElementIterator> walk(container->elementIterator()->clone());
    std::vector<std::string> seen;
    while (walk->hasNext(owner))
        seen.push_back(walk->next(owner).getValue<std::string>());
    // Elements come out in sorted order, not in the order they were added: rock went in first, but
    // grey is returned first.
    EXPECT_EQ((std::vector<std::string>{"grey", "rock"}), seen);

    // Elements are removed by value, so an equal string is enough and no position or iterator is
    // needed.
    container->elementRemover()->remove(owner, Value(std::string("rock")));
    EXPECT_EQ((AssetDescription::TagSet{"grey"}), description.getTags());
    container->elementRemover()->clear(owner);
    EXPECT_TRUE(container->elementCounter()->empty(owner));

    AssetProviderCompositeRefPtr composite(new AssetProviderComposite);
    Value compositeValue(composite.get());
    quarn::reflect::ContainerAnnotation* providers = named("quarn::assets::AssetProviderComposite")
                                                         ->getProperty(compositeValue, "providers")
                                                         ->getContainerAnnotation();
    ASSERT_NE(nullptr, providers);
    AssetProviderRefPtr directory(new DirectoryProvider("textures"));
    // Adding the same provider twice must leave a count of 1. The composite recognises it by
    // pointer, as both Values hold the same object.
    providers->elementAdder()->add(compositeValue, Value(directory));
    providers->elementAdder()->add(compositeValue, Value(directory));
    EXPECT_EQ(1u, providers->elementCounter()->count(compositeValue));
    providers->elementRemover()->remove(compositeValue, Value(directory));
    EXPECT_TRUE(composite->getProviders().empty());
}

} // namespace

namespace {

TEST(AssetsReflectors, OpenModeIsAnEnumerationTakenByOpenAsset)
{
    Type* mode = named("quarn::assets::AssetManager::OpenMode");
    ASSERT_NE(mode, nullptr);
    Value value;
    std::istringstream in("OPENMODE_TEXT");
    // Reading turns the enumerator's name into its value and stores it in a Value that starts out
    // empty. Writing, below, does the reverse.
    mode->getReader()->read(in, value);
    EXPECT_EQ(value.getValue<int>(), AssetManager::OPENMODE_TEXT);
    std::ostringstream out;
    mode->getWriter()->write(out, Value(AssetManager::OPENMODE_BINARY));
    EXPECT_EQ(out.str(), "OPENMODE_BINARY");

    quarn::reflect::Method* open = named("quarn::assets::AssetManager")->findOwnMethod("openAsset");
    ASSERT_NE(open, nullptr);
    // Must be fatal, because the next line indexes the third parameter.
    ASSERT_EQ(open->parameters().size(), 3u);
    EXPECT_EQ(open->parameters()[2].type()->name(), "quarn::assets::AssetManager::OpenMode");
}

TEST(AssetsReflectors, AssetRefPtrIsOrderedByAssetAndPrintedAsItsPointer)
{
    Type* alias = named("quarn::io::AssetRefPtr");
    ASSERT_NE(alias, nullptr);
    // The plain, reference and const reference forms resolve to the same registered name, so a
    // parameter declared in any of these ways is reported alike.
    EXPECT_EQ(quarn::reflect::typeOf<AssetRefPtr>(), alias);
    EXPECT_EQ(quarn::reflect::typeOf<AssetRefPtr&>()->name(), "quarn::io::AssetRefPtr");
    EXPECT_EQ(quarn::reflect::typeOf<const AssetRefPtr&>()->name(), "quarn::io::AssetRefPtr");

    AssetDescription description;
    description.setName("a.txt");
    // Both assets are built from the same description, so a comparison that looked at their
    // contents could not tell them apart. Only identity can.
    AssetRefPtr first(new Asset(nullptr, &description));
    AssetRefPtr second(new Asset(nullptr, &description));
    // sameAsA is a separate smart pointer to the first asset. It must compare equal to a, since
    // the asset counts and not the handle.
    const Value a(first), b(second), sameAsA(AssetRefPtr(first.get()));
    quarn::reflect::ValueComparator* order = alias->getComparator();
    ASSERT_NE(order, nullptr);
    EXPECT_TRUE(order->equal(a, sameAsA));
    EXPECT_FALSE(order->equal(a, b));
    // The expected order is computed from the addresses, because either asset may be placed lower
    // in memory. Both directions are checked.
    EXPECT_EQ(order->less(a, b), first.get() < second.get());
    EXPECT_EQ(order->less(b, a), second.get() < first.get());
    std::ostringstream printed, pointer;
    alias->getWriter()->write(printed, a);
    // The cast to const void* makes the stream print the address, which is the text the writer has
    // to produce.
    pointer << static_cast<const void*>(first.get());
    EXPECT_EQ(printed.str(), pointer.str());
    EXPECT_EQ(a.getPointer<Asset>(), first.get());
}

// Pairs a registered name with the type obtained at compile time, so both routes can be checked
// against each other.
struct NamedContainer
{
    const char* name;
    Type* type;
};

TEST(AssetsReflectors, ContainerTypesAreNamedAndWalkable)
{
    const NamedContainer cases[] = {
        {"quarn::io::AssetManager::AssetDescriptionList", quarn::reflect::typeOf<AssetDescriptionList>()},
        {"quarn::reflect::Type::PropertyList", quarn::reflect::typeOf<std::vector<quarn::reflect::Property*>>()},
        {"quarn::reflect::TypeRegistry::TypeList", quarn::reflect::typeOf<std::vector<Type*>>()},
    };
    for (const NamedContainer& entry : cases) {
        // The lookup by name and typeOf must give the same Type object. For the two plain vectors
        // this means that the container is known by its alias name.
        EXPECT_EQ(named(entry.name), entry.type) << entry.name;
        EXPECT_NE(entry.type->annotationSet().containerAnnotation(), nullptr) << entry.name;
    }

    std::vector<Type*> types = {named("quarn::assets::Asset"), named("quarn::assets::AssetManager")};
    const Value list = Value::fromReference(types);
    // The annotation is found through the value's own type, so no type name is needed to walk the
    // list.
    quarn::reflect::ContainerAnnotation* container = list.effectiveType()->annotationSet().containerAnnotation();
    EXPECT_EQ(container->elementCounter()->count(list), 2u);
    Value second;
    // Indexes start at zero and are passed as a Value, so index 1 yields the second of the two
    // types.
    container->elementGetter()->get(list, Value(1u), second);
    EXPECT_EQ(second.getPointer<Type>(), types[1]);
}

} // namespace
