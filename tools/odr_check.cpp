// The ODR check's program: every object of the libraries linked as one under
// link-time optimisation (cmake/OdrCheck.cmake). It is built, never run.

int main()
{
    return 0;
}
