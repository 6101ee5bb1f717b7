#!/usr/bin/env python3
"""Writes the recipe pages of this folder and expected.json.

Each page publishes one of the recipes below in one of the ways recipe sites
publish their data (JSON-LD objects, lists, @graph with references, sections,
character references, HTML inside values, microdata, RDFa, old vocabularies,
broken blocks beside good ones). expected.json holds what a reader must get:
the title, the ingredient lines and the instruction steps, as the page's data
states them. Run it again after changing it; the pages are committed.
"""
import html
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))

RECIPES = [
    dict(title="Lemon Drizzle Loaf", yield_="1 loaf (10 slices)", prep="PT20M", cook="PT45M",
         total="PT1H5M", category="Cakes", cuisine="British", author="Mara Ellison",
         image="https://food.example/img/lemon-loaf.jpg",
         ingredients=["225 g unsalted butter, softened", "225 g caster sugar", "4 large eggs",
                      "225 g self-raising flour", "Zest of 2 lemons",
                      "1 \u00bd lemons, juiced", "85 g icing sugar"],
         sections=[("", ["Heat the oven to 180\u00b0C and line a loaf tin.",
                         "Beat the butter and sugar until pale, then add the eggs one at a time.",
                         "Fold in the flour and zest, spoon into the tin and bake for 45 minutes."]),
                   ("For the drizzle", ["Mix the lemon juice with the icing sugar.",
                                        "Prick the warm cake all over & pour the drizzle on top."])],
         nutrition=dict(calories="320 kcal", fatContent="17 g", proteinContent="4.5 g",
                        sodiumContent="120 mg")),
    dict(title="Weeknight Chicken Tacos", yield_=["4", "4 servings"], prep="PT15M",
         cook="PT15M", total="PT30M", category="Main Dishes", cuisine="Mexican",
         author="Dev Okafor", image="https://food.example/img/tacos.jpg",
         ingredients=["1 \u00bd pounds boneless chicken thighs", "2 tablespoons olive oil",
                      "1 tsp. ground cumin", "1-2 teaspoons chili powder", "8 small corn tortillas",
                      "1 (15-ounce) can black beans, rinsed", "Salt and pepper, to taste",
                      "\u00bc cup chopped cilantro"],
         sections=[("", ["Toss the chicken with the oil, cumin, chili powder, salt and pepper.",
                         "Cook in a hot skillet for 6 to 7 minutes per side.",
                         "Slice, warm the beans and tortillas, and serve with cilantro."])],
         nutrition=dict(calories="410 calories", carbohydrateContent="32 g",
                        cholesterolContent="140 mg", fiberContent="7 g")),
    dict(title="Miso Ramen with Soft Eggs", yield_="2 bowls", prep="PT10M", cook="PT25M",
         total="PT35M", category="Soups", cuisine="Japanese", author="Aiko Tan",
         image="https://food.example/img/ramen.jpg",
         ingredients=["2 eggs", "4 cups chicken stock", "2 Tbsp. white miso",
                      "1 tbsp soy sauce", "200g fresh ramen noodles", "2 spring onions, sliced",
                      "1 sheet nori, cut into strips"],
         sections=[("", ["Boil the eggs for 6 \u00bd minutes, cool in ice water and peel.",
                         "Bring the stock to a simmer and whisk in the miso and soy sauce.",
                         "Cook the noodles, divide between bowls, ladle over the broth and top with the eggs, onions and nori."])],
         nutrition=dict(calories="520", proteinContent="28 g", fatContent="14 g",
                        saturatedFatContent="3.5 g", sodiumContent="2,100 mg")),
    dict(title="Grandma's \"Best\" Apple Pie", yield_="8", prep="PT45M", cook="PT1H",
         total="PT1H45M", category="Pies & Pastry", cuisine="American", author="Ruth O'Neill",
         image="/img/apple-pie.jpg",
         ingredients=["2 \u00bd cups all-purpose flour", "1 cup cold butter, cubed",
                      "6 to 8 tablespoons ice water", "6 Granny Smith apples, peeled & sliced",
                      "\u00be cup sugar", "2 tbsp flour", "1 tsp cinnamon", "\u215b tsp nutmeg"],
         sections=[("Make the crust", ["Cut the butter into the flour until crumbly.",
                                      "Stir in the water a spoonful at a time, form two discs and chill 1 hour."]),
                   ("Make the filling", ["Toss the apples with the sugar, flour and spices."]),
                   ("Assemble and bake", ["Roll out the crust, fill, cover and crimp the edges.",
                                          "Bake at 425\u00b0F for 15 minutes, then at 350\u00b0F for 45 minutes."])],
         nutrition=dict(calories="410 kcal")),
    dict(title="Shakshuka", yield_="4 servings", prep="PT10M", cook="PT20M", total="PT30M",
         category="Eggs & Cheese", cuisine="Middle Eastern", author="Noa Levi",
         image="https://food.example/img/shakshuka.jpg",
         ingredients=["3 tbsp olive oil", "1 onion, diced", "1 red bell pepper, diced",
                      "3 cloves garlic, minced", "2 tsp paprika", "1 tsp cumin",
                      "2 (14-ounce) cans crushed tomatoes", "6 eggs", "Feta, to serve"],
         sections=[("", ["Soften the onion and pepper in the oil for 5 minutes.",
                         "Add the garlic and spices, cook 1 minute, then the tomatoes; simmer 10 minutes.",
                         "Make six wells, crack in the eggs, cover and cook until set."])],
         nutrition=dict(calories="250 kcal", proteinContent="13 g")),
    dict(title="Overnight Oats", yield_=1, prep="PT5M", cook=None, total="PT8H5M",
         category="Breakfast", cuisine=None, author="Sam Reyes",
         image="https://food.example/img/oats.jpg",
         ingredients=["\u00bd cup rolled oats", "\u00bd cup milk", "\u00bc cup Greek yogurt",
                      "1 tbsp chia seeds", "1 tsp maple syrup", "Berries, for topping"],
         sections=[("", ["Stir everything but the berries together in a jar.",
                         "Cover and chill overnight; top with berries in the morning."])],
         nutrition=dict(calories="330", fiberContent="8 g")),
    dict(title="Beef & Guinness Stew", yield_="6 servings", prep="PT30M", cook="PT2H30M",
         total="PT3H", category="Meat", cuisine="British", author="Liam Walsh",
         image="https://food.example/img/stew.jpg",
         ingredients=["2 lbs beef chuck, cut into 1\u00bd-inch pieces", "3 tbsp flour",
                      "2 tablespoons vegetable oil", "1 (14.9 oz) can Guinness",
                      "2 cups/500 ml beef stock", "3 carrots, sliced", "2 sprigs thyme",
                      "1 bay leaf"],
         sections=[("", ["Dust the beef with flour and brown it in batches in the oil.",
                         "Add the Guinness, stock, carrots and herbs; bring to a simmer.",
                         "Cover and cook in a 325\u00b0F oven for 2 \u00bd hours, until tender."])],
         nutrition=dict(calories="480 kcal", fatContent="22 g", cholesterolContent="0.11 g")),
    dict(title="Pad Thai", yield_="2", prep="PT20M", cook="PT10M", total="PT30M",
         category="Pasta", cuisine="Thai", author="Ploy Srisuk",
         image="https://food.example/img/padthai.jpg",
         ingredients=["200 g rice noodles", "3 tbsp fish sauce", "2 tbsp tamarind paste",
                      "1 \u00bd tbsp palm sugar", "200g prawns", "2 eggs",
                      "1 cup bean sprouts", "\u2153 cup roasted peanuts, chopped", "Lime wedges"],
         sections=[("", ["Soak the noodles in warm water for 20 minutes and drain.",
                         "Mix the fish sauce, tamarind and sugar.",
                         "Stir-fry the prawns, push aside, scramble the eggs, then add the noodles and sauce.",
                         "Toss with the sprouts and serve with peanuts and lime."])],
         nutrition=dict(calories="610 kcal", sodiumContent="1.9 g")),
    dict(title="Classic Margherita Pizza", yield_="2 pizzas", prep="PT1H30M", cook="PT10M",
         total="PT1H40M", category="Main Dishes", cuisine="Italian", author="Giulia Romano",
         image="https://food.example/img/pizza.jpg",
         ingredients=["500 g \"00\" flour", "325 ml warm water", "7 g dried yeast",
                      "10 g salt", "1 x 400 g tin San Marzano tomatoes",
                      "250 g fresh mozzarella", "Fresh basil leaves", "Extra-virgin olive oil"],
         sections=[("", ["Mix the flour, water, yeast and salt; knead 10 minutes and rise 1 hour.",
                         "Crush the tomatoes with a pinch of salt.",
                         "Stretch each ball, top with tomato and mozzarella and bake at 260\u00b0C for 8\u201310 minutes.",
                         "Finish with basil and a drizzle of oil."])],
         nutrition=dict(calories="890 kcal")),
    dict(title="Chocolate Chip Cookies", yield_="24 cookies", prep="PT15M", cook="PT12M",
         total="PT27M", category="Cookies", cuisine="American", author="Bea Marsh",
         image="https://food.example/img/cookies.jpg",
         ingredients=["1 cup (2 sticks) butter, softened", "\u00be cup granulated sugar",
                      "\u00be cup packed brown sugar", "2 large eggs", "1 tsp vanilla extract",
                      "2 \u00bc cups flour", "1 tsp baking soda", "2 cups chocolate chips"],
         sections=[("", ["Heat the oven to 375\u00b0F.",
                         "Cream the butter and sugars, beat in the eggs and vanilla.",
                         "Stir in the flour and soda, then the chips.",
                         "Drop by rounded tablespoons onto sheets and bake 9 to 11 minutes."])],
         nutrition=dict(calories="180 kcal", fatContent="9 g", sugarContent="14 g")),
    dict(title="Green Lentil Dal", yield_="4", prep="PT10M", cook="PT35M", total="PT45M",
         category="Vegetarian", cuisine="Indian", author="Priya Nair",
         image="https://food.example/img/dal.jpg",
         ingredients=["1 cup green lentils, rinsed", "3 cups water", "1 tsp turmeric",
                      "2 tbsp ghee", "1 tsp cumin seeds", "1 onion, finely chopped",
                      "1 tbsp grated ginger", "Juice of \u00bd lemon"],
         sections=[("", ["Simmer the lentils with the water and turmeric for 30 minutes.",
                         "Fry the cumin seeds in the ghee, add the onion and ginger and cook until golden.",
                         "Stir the tarka into the lentils and finish with lemon juice."])],
         nutrition=dict(calories="260", proteinContent="13 g", fiberContent="9 g")),
    dict(title="Caesar Salad", yield_="4 servings", prep="PT20M", cook=None, total="PT20M",
         category="Salads", cuisine="American", author="Tom Hale",
         image="https://food.example/img/caesar.jpg",
         ingredients=["2 heads romaine lettuce", "1 cup croutons",
                      "\u00bd cup grated Parmesan", "2 anchovy fillets", "1 clove garlic",
                      "1 egg yolk", "1 tbsp lemon juice", "\u2153 cup olive oil"],
         sections=[("Dressing", ["Mash the anchovies and garlic, whisk in the yolk and lemon juice.",
                                 "Drizzle in the oil while whisking until thick."]),
                   ("Salad", ["Toss the lettuce with the dressing, croutons and Parmesan."])],
         nutrition=dict(calories="290 kcal")),
]


def iso_or_none(value):
    return value


def steps_of(recipe):
    return [s for _, steps in recipe["sections"] for s in steps]


def json_instructions(recipe, how):
    sections = recipe["sections"]
    if how == "howto":
        if any(name for name, _ in sections):
            return [{"@type": "HowToSection", "name": name,
                     "itemListElement": [{"@type": "HowToStep", "text": s} for s in steps]}
                    for name, steps in sections]
        return [{"@type": "HowToStep", "text": s, "name": s[:20]} for s in steps_of(recipe)]
    if how == "strings":
        return steps_of(recipe)
    if how == "text":
        return "\n".join(steps_of(recipe))
    if how == "html":
        return "<ol>" + "".join("<li>" + html.escape(s, quote=False) + "</li>"
                                for s in steps_of(recipe)) + "</ol>"
    raise ValueError(how)


def recipe_json(recipe, how="howto", extra=None, encode=None):
    data = {"@context": "https://schema.org", "@type": "Recipe", "name": recipe["title"],
            "author": {"@type": "Person", "name": recipe["author"]},
            "image": [recipe["image"]], "recipeYield": recipe["yield_"],
            "prepTime": recipe["prep"], "totalTime": recipe["total"],
            "recipeCategory": recipe["category"],
            "recipeIngredient": list(recipe["ingredients"]),
            "recipeInstructions": json_instructions(recipe, how),
            "nutrition": dict({"@type": "NutritionInformation"}, **recipe["nutrition"])}
    if recipe["cook"]:
        data["cookTime"] = recipe["cook"]
    if recipe["cuisine"]:
        data["recipeCuisine"] = [recipe["cuisine"]]
    if encode:
        data["name"] = encode(data["name"])
        data["recipeIngredient"] = [encode(i) for i in data["recipeIngredient"]]
        if isinstance(data["recipeInstructions"], list):
            for step in data["recipeInstructions"]:
                if isinstance(step, dict) and "text" in step:
                    step["text"] = encode(step["text"])
    if extra:
        data.update(extra)
    return data


def page(head, body):
    return ("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>Recipe page</title>\n<link rel=\"stylesheet\" href=\"/site.css\">\n"
            + head + "\n</head>\n<body>\n<header><nav><a href=\"/\">Home</a> | "
            "<a href=\"/recipes\">Recipes</a></nav></header>\n" + body +
            "\n<footer><p>&copy; 2026 Example Kitchen</p></footer>\n</body>\n</html>\n")


def ld(data, indent=None):
    return ('<script type="application/ld+json">' + json.dumps(data, indent=indent,
                                                               ensure_ascii=False)
            + "</script>")


def visible(recipe):
    items = "".join("<li>" + html.escape(i) + "</li>" for i in recipe["ingredients"])
    steps = "".join("<li>" + html.escape(s) + "</li>" for s in steps_of(recipe))
    return ("<main><article><h1>" + html.escape(recipe["title"]) + "</h1>"
            "<p>Our take on a favourite. Scroll for the recipe card.</p>"
            "<div class=\"card\"><ul>" + items + "</ul><ol>" + steps + "</ol></div>"
            "</article></main>")


# ------------------------------------------------------------------ forms

def form_object(r):
    return page(ld(recipe_json(r, "howto"), indent=2), visible(r))


def form_list(r):
    site = {"@context": "https://schema.org", "@type": "WebSite", "name": "Example Kitchen",
            "url": "https://food.example/"}
    return page(ld([site, recipe_json(r, "strings")]), visible(r))


def form_graph(r):
    data = recipe_json(r, "howto")
    del data["@context"]
    data["@id"] = "https://food.example/r/#recipe"
    data["author"] = {"@id": "https://food.example/#/schema/person/1"}
    data["image"] = {"@id": "https://food.example/r/#primaryimage"}
    data["isPartOf"] = {"@id": "https://food.example/r/#article"}
    data["mainEntityOfPage"] = "https://food.example/r/"
    graph = {"@context": "https://schema.org", "@graph": [
        {"@type": "Article", "@id": "https://food.example/r/#article",
         "headline": r["title"] + " - Example Kitchen",
         "author": {"@id": "https://food.example/#/schema/person/1"},
         "mainEntityOfPage": {"@id": "https://food.example/r/"}},
        {"@type": ["WebPage", "FAQPage"], "@id": "https://food.example/r/",
         "name": r["title"] + " | Example Kitchen"},
        {"@type": "ImageObject", "@id": "https://food.example/r/#primaryimage",
         "url": r["image"], "width": 1200, "height": 800},
        {"@type": "BreadcrumbList", "itemListElement": [
            {"@type": "ListItem", "position": 1, "name": "Home"}]},
        {"@type": "Person", "@id": "https://food.example/#/schema/person/1",
         "name": r["author"]},
        data]}
    return page(ld(graph), visible(r))


def form_type_list(r):
    data = recipe_json(r, "strings", extra={"@type": ["Recipe", "NewsArticle"]})
    return page(ld(data), visible(r))


def form_text_instructions(r):
    return page(ld(recipe_json(r, "text")), visible(r))


def form_html_instructions(r):
    return page(ld(recipe_json(r, "html")), visible(r))


def form_entities(r):
    # Plugins that run their texts through an HTML escaper, some of them twice.
    def once(text):
        return html.escape(text, quote=True).replace("&#x27;", "&#039;")

    def twice(text):
        return once(text).replace("&", "&amp;")
    data = recipe_json(r, "howto", encode=once)
    data["recipeIngredient"] = [twice(i) if n % 2 else i for n, i in
                                enumerate(data["recipeIngredient"])]
    return page(ld(data), visible(r))


def form_tags_in_values(r):
    data = recipe_json(r, "howto")
    data["recipeIngredient"] = [
        i.replace(i.split()[-1], '<a href="/glossary">' + i.split()[-1] + "</a>") if n == 0
        else "<strong>" + i + "</strong>" if n == 1 else i
        for n, i in enumerate(data["recipeIngredient"])]
    return page(ld(data), visible(r))


def form_main_entity(r):
    data = recipe_json(r, "howto")
    del data["@context"]
    web_page = {"@context": "https://schema.org", "@type": "WebPage",
                "name": "Recipe | Example Kitchen", "mainEntity": data}
    org = {"@context": "https://schema.org", "@type": "Organization", "name": "Example Kitchen",
           "logo": "https://food.example/logo.png"}
    crumbs = {"@context": "https://schema.org", "@type": "BreadcrumbList",
              "itemListElement": [{"@type": "ListItem", "position": 1, "name": "Recipes",
                                   "item": "https://food.example/recipes"}]}
    return page(ld(org) + "\n" + ld(crumbs) + "\n" + ld(web_page), visible(r))


def form_broken_beside_good(r):
    broken = '<script type="application/ld+json">{"@context": "https://schema.org", "@type": "Organization", "name": "Example Kitchen",}</script>'
    truncated = '<script type="application/ld+json">{"@type": "Recipe", "name": "Half a rec</script>'
    return page(truncated + "\n" + broken + "\n" + ld(recipe_json(r, "strings")), visible(r))


def form_raw_newlines(r):
    # A hand-written block with line breaks inside strings and a comma before a
    # closing bracket, wrapped in CDATA.
    data = recipe_json(r, "text")
    text = json.dumps(data, indent=1, ensure_ascii=False)
    text = text.replace("\\n", "\n")
    text = text.replace('"recipeIngredient": [', '"recipeIngredient": [', 1)
    text = text.rstrip("}") + ",\n}"
    return page('<script type="application/ld+json">//<![CDATA[\n' + text + "\n//]]></script>",
                visible(r))


def form_item_list(r):
    data = recipe_json(r, "howto")
    del data["@context"]
    lst = {"@context": "https://schema.org", "@type": "ItemList",
           "itemListElement": [{"@type": "ListItem", "position": 1, "item": data}]}
    return page(ld(lst), visible(r))


def microdata_body(r, close_tags=True):
    li_end = "</li>" if close_tags else ""
    ingredients = "\n".join('<li itemprop="recipeIngredient">' + html.escape(i, quote=False)
                            + li_end for i in r["ingredients"])
    steps = "\n".join('<li itemprop="recipeInstructions" itemscope itemtype="https://schema.org/HowToStep">'
                      '<span itemprop="text">' + html.escape(s, quote=False) + "</span>" + li_end
                      for s in steps_of(r))
    cook = ('<meta itemprop="cookTime" content="%s">' % r["cook"]) if r["cook"] else ""
    return ('<main><div itemscope itemtype="http://schema.org/Recipe">\n'
            '<h1 itemprop="name">' + html.escape(r["title"], quote=False) + "</h1>\n"
            '<p>By <span itemprop="author" itemscope itemtype="http://schema.org/Person">'
            '<span itemprop="name">' + html.escape(r["author"]) + "</span></span></p>\n"
            '<img itemprop="image" src="' + r["image"] + '" alt="">\n'
            '<p>Serves <span itemprop="recipeYield">' + html.escape(str(r["yield_"] if not isinstance(r["yield_"], list) else r["yield_"][1])) + "</span>. "
            'Prep <time itemprop="prepTime" datetime="' + r["prep"] + '">a while</time>. ' + cook +
            '<meta itemprop="totalTime" content="' + r["total"] + '"></p>\n'
            '<p>Filed under <a href="/c" itemprop="recipeCategory">' + html.escape(r["category"]) + "</a></p>\n"
            '<div itemprop="nutrition" itemscope itemtype="http://schema.org/NutritionInformation">'
            '<span itemprop="calories">' + r["nutrition"]["calories"] + "</span></div>\n"
            "<h2>Ingredients</h2><ul>\n" + ingredients + "\n</ul>\n"
            "<h2>Method</h2><ol>\n" + steps + "\n</ol>\n</div></main>")


def form_microdata(r):
    return page('<meta property="og:title" content="' + html.escape(r["title"]) + '">',
                microdata_body(r))


def form_microdata_unclosed(r):
    return page("", microdata_body(r, close_tags=False))


def form_microdata_instructions_block(r):
    # Older theme: the steps are paragraphs of one itemprop element.
    ingredients = "".join('<li><span itemprop="ingredients">' + html.escape(i, quote=False)
                          + "</span></li>" for i in r["ingredients"])
    steps = "".join("<p>" + html.escape(s, quote=False) + "</p>" for s in steps_of(r))
    body = ('<div class="recipe" itemscope itemtype="http://schema.org/Recipe">'
            '<h2 class="title" itemprop="name">' + html.escape(r["title"], quote=False) + "</h2>"
            '<ul class="ingredients">' + ingredients + "</ul>"
            '<div class="instructions" itemprop="recipeInstructions">' + steps + "</div></div>")
    return page("", body)


def form_data_vocabulary(r):
    # The older vocabulary: ingredients as items with an amount and a name.
    def split(line):
        words = line.split(" ")
        if words[0][:1].isdigit() or words[0][:1] in "\u00bc\u00bd\u00be\u2153\u215b":
            return words[0], " ".join(words[1:])
        return "", line
    ingredients = []
    for i in r["ingredients"]:
        amount, name = split(i)
        part = ('<span itemprop="amount">' + html.escape(amount) + "</span> ") if amount else ""
        ingredients.append('<li itemprop="ingredient" itemscope itemtype="http://data-vocabulary.org/RecipeIngredient">'
                           + part + '<span itemprop="name">' + html.escape(name) + "</span></li>")
    steps = "".join("<li>" + html.escape(s) + "</li>" for s in steps_of(r))
    body = ('<div itemscope itemtype="http://data-vocabulary.org/Recipe">'
            '<h1 itemprop="name">' + html.escape(r["title"]) + "</h1>"
            '<img itemprop="photo" src="' + r["image"] + '">'
            "<ul>" + "".join(ingredients) + "</ul>"
            '<div itemprop="instructions"><ol>' + steps + "</ol></div></div>")
    return page("", body)


def form_rdfa(r):
    ingredients = "".join('<li property="schema:recipeIngredient">' + html.escape(i, quote=False)
                          + "</li>" for i in r["ingredients"])
    steps = "".join('<li property="recipeInstructions">' + html.escape(s, quote=False) + "</li>"
                    for s in steps_of(r))
    body = ('<div vocab="https://schema.org/" typeof="Recipe">'
            '<h1 property="name">' + html.escape(r["title"], quote=False) + "</h1>"
            '<meta property="og:title" content="Not the recipe">'
            '<span property="author" typeof="Person"><span property="name">' + html.escape(r["author"]) + "</span></span>"
            '<meta property="prepTime" content="' + r["prep"] + '">'
            "<ul>" + ingredients + "</ul><ol>" + steps + "</ol></div>")
    return page("", body)


def form_json_and_microdata(r):
    # A page with both: the JSON-LD block is read, the microdata of an older
    # widget (with another title) is not.
    widget = ('<aside itemscope itemtype="http://schema.org/Recipe"><span itemprop="name">'
              'Related: Something Else</span></aside>')
    return page(ld(recipe_json(r, "howto")), widget + visible(r))


def form_comment_wrapped(r):
    return page('<script type="application/ld+json"><!--\n' +
                json.dumps(recipe_json(r, "strings")) + "\n--></script>", visible(r))


def form_steps_with_directions(r):
    data = recipe_json(r, "strings")
    data["recipeInstructions"] = [{"@type": "HowToStep", "itemListElement": [
        {"@type": "HowToDirection", "text": s}]} for s in steps_of(r)]
    return page(ld(data), visible(r))


def form_single_quotes_attr(r):
    return page("<script type='application/ld+json' class='yoast-schema-graph'>" +
                json.dumps(recipe_json(r, "howto"), ensure_ascii=True) + "</script>", visible(r))


FORMS = [form_object, form_list, form_graph, form_type_list, form_text_instructions,
         form_html_instructions, form_entities, form_tags_in_values, form_main_entity,
         form_broken_beside_good, form_raw_newlines, form_item_list, form_microdata,
         form_microdata_unclosed, form_microdata_instructions_block, form_data_vocabulary,
         form_rdfa, form_json_and_microdata, form_comment_wrapped, form_steps_with_directions,
         form_single_quotes_attr]


def expected_ingredients(recipe, form):
    if form is form_data_vocabulary:
        return [" ".join(p for p in i.split(" ") if p) for i in recipe["ingredients"]]
    return list(recipe["ingredients"])


def main():
    expected = {}
    number = 0
    for round_ in range(2):
        for f, form in enumerate(FORMS):
            recipe = RECIPES[(f + round_ * 5) % len(RECIPES)]
            number += 1
            name = "%02d-%s.html" % (number, form.__name__[5:].replace("_", "-"))
            with open(os.path.join(HERE, name), "w", encoding="utf-8") as out:
                out.write(form(recipe))
            expected[name] = {"title": recipe["title"],
                              "ingredients": expected_ingredients(recipe, form),
                              "steps": steps_of(recipe)}
    with open(os.path.join(HERE, "none-no-recipe.html"), "w", encoding="utf-8") as out:
        out.write(page(ld({"@context": "https://schema.org", "@type": "Article",
                           "headline": "Ten kitchen tips"}),
                       "<main><h1>Ten kitchen tips</h1><p>Keep knives sharp.</p></main>"))
    with open(os.path.join(HERE, "expected.json"), "w", encoding="utf-8") as out:
        json.dump(expected, out, indent=1, ensure_ascii=False, sort_keys=True)
        out.write("\n")


if __name__ == "__main__":
    main()
