# Warnings every target of the project is built with. Aggregates are often filled from their
# first fields only, with the rest left to their defaults on purpose.
add_compile_options(-Wall -Wextra $<$<COMPILE_LANGUAGE:CXX>:-Wno-missing-field-initializers>)
