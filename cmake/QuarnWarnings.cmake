# Warnings for the project's own code; dependencies are included as system headers.
add_compile_options(-Wall -Wextra)
